// The DOS file services: names without regard to case, nothing outside the directory, a save folder
// (or the run's memory) over a data folder that is never written, regular files only and no more of
// them than asked, and writes that never follow a link, never tear and leave no temporary behind.
#include "Harness.h"
#include "NotRegular.h"
#include "display/Images.h"
#include "display/Palette.h"
#include "play/Level.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace blx {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

std::string Text(const std::optional<std::vector<uint8_t>>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

using test::Names;

// The message of the Fatal that `f` throws, or "" when it throws none.
template <typename F> std::string FatalOf(F&& f)
{
    try {
        f();
    } catch (const Fatal& e) {
        return e.what();
    }
    return "";
}

// A machine with a save folder beside its data folder.
struct Saved
{
    fs::path save = test::FreshFolder();
    test::TestMachine m{[this] {
        MachineConfig c;
        c.saveDir = save;
        return c;
    }()};
    Dos& dos = m.pc.Files();
    ~Saved() { fs::remove_all(save); }
};

TEST(Dos, NamesMatchWithoutRegardToCase)
{
    test::TestMachine m;
    m.WriteFile("PAL.HOK", "abc");
    const auto read = m.pc.Files().Read("pal.hok");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, Bytes("abc"));
    EXPECT_TRUE(m.pc.Files().Exists("Pal.Hok"));
    EXPECT_FALSE(m.pc.Files().Read("other.hok"));
}

TEST(Dos, NamesThatWouldLeaveTheDirectoryAreRefused)
{
    test::TestMachine m;
    for (const char* name : {"../x", "a/b", "/etc/passwd", "C:x", "..\\x", ".", "..", ""}) {
        EXPECT_EQ(FatalOf([&] { m.pc.Files().Read(name); }), std::string("Bad file name: ") + name);
        EXPECT_THROW(m.pc.Files().Write(name, Bytes("x")), Fatal) << name;
    }
}

TEST(Dos, WithoutASaveFolderWritesLiveInMemoryAndReadsSeeThemFirst)
{
    test::TestMachine m;
    Dos& dos = m.pc.Files();
    m.WriteFile("HISCRS.PNT", "on disk");
    dos.Write("hiscrs.pnt", Bytes("written"));
    EXPECT_EQ(Text(dos.Read("Hiscrs.Pnt")), "written");
    EXPECT_EQ(Text(dos.Read("hiscrs.pnt", 3)), "wri");
    dos.CreateIfMissing("title.hok");
    EXPECT_TRUE(dos.Exists("TITLE.HOK"));
    EXPECT_EQ(Text(dos.Read("title.hok")), "");
    dos.CreateIfMissing("hiscrs.pnt");
    EXPECT_EQ(Text(dos.Read("hiscrs.pnt")), "written");
    EXPECT_EQ(Names(m.dir), std::vector<std::string>{"HISCRS.PNT"});
    EXPECT_EQ(test::ReadAll(m.dir / "HISCRS.PNT"), "on disk");
}

TEST(Dos, WithASaveFolderReadsSeeItFirstAndEveryWriteGoesThere)
{
    Saved s;
    s.m.WriteFile("hiscrs.pnt", "data");
    s.m.WriteFile("pal.hok", "palette");
    EXPECT_EQ(Text(s.dos.Read("HISCRS.PNT")), "data");
    s.dos.Write("HISCRS.PNT", Bytes("saved"));
    s.dos.CreateIfMissing("title.hok");
    s.dos.CreateIfMissing("pal.hok");
    EXPECT_EQ(Text(s.dos.Read("hiscrs.pnt")), "saved");
    EXPECT_EQ(Text(s.dos.Read("pal.hok")), "palette");
    EXPECT_EQ(Names(s.save), (std::vector<std::string>{"HISCRS.PNT", "title.hok"}));
    EXPECT_EQ(fs::file_size(s.save / "title.hok"), 0u);
    EXPECT_EQ(Names(s.m.dir), (std::vector<std::string>{"hiscrs.pnt", "pal.hok"}));
    EXPECT_EQ(test::ReadAll(s.m.dir / "hiscrs.pnt"), "data");
    // The save folder's own file of that name, whatever its case, is the one replaced.
    s.dos.Write("hiscrs.PNT", Bytes("again"));
    EXPECT_EQ(Names(s.save), (std::vector<std::string>{"HISCRS.PNT", "title.hok"}));
    EXPECT_EQ(test::ReadAll(s.save / "HISCRS.PNT"), "again");
}

TEST(Dos, AWriteKeepsTheModeOfTheFileItReplaces)
{
    Saved s;
    s.dos.Write("hiscrs.pnt", Bytes("one"));
    fs::permissions(s.save / "hiscrs.pnt", fs::perms(0600));
    s.dos.Write("hiscrs.pnt", Bytes("two"));
    EXPECT_EQ(fs::status(s.save / "hiscrs.pnt").permissions(), fs::perms(0600));
    EXPECT_EQ(test::ReadAll(s.save / "hiscrs.pnt"), "two");
}

TEST(Dos, AFileFromElsewhereIsServedUnderItsName)
{
    const auto other = test::FreshFolder();
    std::ofstream(other / "look.hok") << "palette";
    MachineConfig config;
    config.extraFiles.push_back(other / "look.hok");
    test::TestMachine m(config);
    EXPECT_EQ(*m.pc.Files().Read("LOOK.HOK"), Bytes("palette"));
    fs::remove_all(other);
}

TEST(Dos, APackLiesBetweenTheSaveFolderAndTheDataFolderAndIsNeverWritten)
{
    const auto pack = test::FreshFolder(), save = test::FreshFolder();
    std::ofstream(pack / "l001.lev") << "pack";
    std::ofstream(pack / "hiscrs.pnt") << "pack";
    std::ofstream(save / "HISCRS.PNT") << "save";
    MachineConfig config;
    config.packDir = pack;
    config.saveDir = save;
    test::TestMachine m(config);
    m.WriteFile("L001.LEV", "data");
    m.WriteFile("L002.LEV", "data");
    Dos& dos = m.pc.Files();
    EXPECT_EQ(Text(dos.Read("L001.LEV")), "pack");
    EXPECT_EQ(Text(dos.Read("L002.LEV")), "data");
    EXPECT_EQ(Text(dos.Read("hiscrs.pnt")), "save");
    EXPECT_TRUE(dos.Exists("L001.lev"));
    dos.Write("L001.LEV", Bytes("written"));
    EXPECT_EQ(Text(dos.Read("L001.LEV")), "written");
    EXPECT_EQ(test::ReadAll(pack / "l001.lev"), "pack");
    EXPECT_EQ(Names(pack), (std::vector<std::string>{"hiscrs.pnt", "l001.lev"}));
    fs::remove_all(pack);
    fs::remove_all(save);
}

// Links are never followed where a file is created or replaced.
TEST(Dos, WritesNeverFollowALink)
{
    struct Case
    {
        const char* what;
        const char* link;  // a link of this name is planted
        bool inSaveFolder; // in the save folder (else in the data folder)
        bool saveFolder;   // the machine has a save folder
        bool create;       // CreateIfMissing (else Write)
        const char* fatal; // the message after the folder's path, or "" when the call succeeds
    };
    const Case cases[] = {
        {"a planted temporary name", "hiscrs.pnt.new", true, true, false, ""},
        {"the table itself a link", "hiscrs.pnt", true, true, false,
         "/hiscrs.pnt: a symbolic link, not replaced"},
        {"a dangling link for a palette", "title.hok", true, true, true,
         "/title.hok: a symbolic link, not followed"},
        {"a dangling link in the data folder", "title.hok", false, true, true, ""},
        {"the same without a save folder", "title.hok", false, false, true, ""},
        {"the table a link in the data folder", "hiscrs.pnt", false, false, false, ""},
    };
    for (const auto& c : cases) {
        const fs::path save = test::FreshFolder(), outside = test::FreshFolder();
        MachineConfig config;
        if (c.saveFolder)
            config.saveDir = save;
        test::TestMachine m(config);
        const fs::path target = outside / "target";
        if (!c.create)
            std::ofstream(target) << "outside";
        const fs::path folder = c.inSaveFolder ? save : m.dir;
        fs::create_symlink(target, folder / c.link);
        const std::string fatal = FatalOf([&] {
            if (c.create)
                m.pc.Files().CreateIfMissing("title.hok");
            else
                m.pc.Files().Write("hiscrs.pnt", Bytes("table"));
        });
        EXPECT_EQ(fatal, *c.fatal ? "Path/File access error: " + save.string() + c.fatal : "") << c.what;
        EXPECT_TRUE(fs::is_symlink(folder / c.link)) << c.what;
        if (c.create)
            EXPECT_FALSE(fs::exists(target)) << c.what;
        else
            EXPECT_EQ(test::ReadAll(target), "outside") << c.what;
        fs::remove_all(save);
        fs::remove_all(outside);
    }
}

TEST(Dos, AFileThePlayerProtectedIsLeftAlone)
{
    Saved s;
    s.dos.Write("hiscrs.pnt", Bytes("old"));
    fs::permissions(s.save / "hiscrs.pnt", fs::perms(0444));
    EXPECT_EQ(FatalOf([&] { s.dos.Write("hiscrs.pnt", Bytes("new")); }),
              "Permission denied: " + (s.save / "hiscrs.pnt").string() + ": write-protected, left as it is");
    EXPECT_EQ(test::ReadAll(s.save / "hiscrs.pnt"), "old");
    EXPECT_EQ(fs::status(s.save / "hiscrs.pnt").permissions(), fs::perms(0444));
    EXPECT_EQ(Names(s.save), std::vector<std::string>{"hiscrs.pnt"});
}

// A write that fails part way (here at the file size limit, as on a full disk) stops with one line
// naming the save folder's file; the old table stays, the temporary goes.
TEST(Dos, AFullDiskStopsTheWriteAndKeepsTheOldTable)
{
    Saved s;
    s.dos.Write("hiscrs.pnt", Bytes("old table"));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message =
            FatalOf([&] { s.dos.Write("hiscrs.pnt", std::vector<uint8_t>(5000, 'x')); });
        [[maybe_unused]] auto n = ::write(pipe[1], message.data(), message.size());
        _exit(0);
    }
    ::close(pipe[1]);
    std::string message;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, size_t(n));
    ::close(pipe[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(message, "Disk full: " + (s.save / "hiscrs.pnt").string() + ": File too large");
    EXPECT_EQ(test::ReadAll(s.save / "hiscrs.pnt"), "old table");
    EXPECT_EQ(Names(s.save), std::vector<std::string>{"hiscrs.pnt"});
}

// A writer killed at any moment leaves the old table or the new one, never a part of either; what
// temporary it leaves the next write removes.
TEST(Dos, AWriterKilledAtAnyMomentLeavesTheOldTableOrTheNew)
{
    Saved s;
    const std::string old(20000, 'o'), fresh(30000, 'n');
    std::mt19937 random(7);
    for (int trial = 0; trial < 60; ++trial) {
        s.dos.Write("hiscrs.pnt", Bytes(old));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                s.dos.Write("hiscrs.pnt", Bytes(fresh));
        }
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 3000)(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string now = test::ReadAll(s.save / "hiscrs.pnt");
        ASSERT_TRUE(now == old || now == fresh) << "trial " << trial << ": " << now.size() << " bytes";
        s.dos.Write("hiscrs.pnt", Bytes(old));
        ASSERT_EQ(Names(s.save), std::vector<std::string>{"hiscrs.pnt"}) << "trial " << trial;
    }
}

// A temporary is "<name>.new-<pid>-<token>-<n>" (older ones "<name>.new-<pid>-<n>"): one whose process
// has gone, or that carries this process's id with another token (an earlier process of the same
// id, as every run in the browser is 42), is a leftover; a live writer's and the player's own files stay.
TEST(Dos, AWriteRemovesTheTemporariesOfWritersThatDiedAndNothingElse)
{
    Saved s;
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    const pid_t alive = fork();
    if (alive == 0) {
        pause();
        _exit(0);
    }
    const std::string me = std::to_string(getpid());
    struct Case
    {
        std::string name;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"hiscrs.pnt.new-" + std::to_string(dead) + "-3", false},
        {"hiscrs.pnt.new-" + std::to_string(dead) + "-0123abcd-3", false},
        {"hiscrs.pnt.new-" + me + "-999", false},          // this id, before tokens
        {"hiscrs.pnt.new-" + me + "-00000000-999", false}, // this id, another token
        {"hiscrs.pnt.new-" + std::to_string(alive) + "-4", true},
        {"hiscrs.pnt.new-" + std::to_string(alive) + "-0123abcd-4", true},
        {"hiscrs.pnt.new-keep", true},
        {"hiscrs.pnt.new-1x-2", true},
        {"hiscrs.pnt.new-" + me + "-ZZ-2", true},
    };
    for (const auto& c : cases)
        std::ofstream(s.save / c.name) << "x";
    s.dos.Write("hiscrs.pnt", Bytes("table"));
    kill(alive, SIGKILL);
    waitpid(alive, nullptr, 0);
    std::vector<std::string> kept = {"hiscrs.pnt"};
    for (const auto& c : cases)
        if (c.kept)
            kept.push_back(c.name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(s.save), kept) << "only the leftovers go";
}

// However many leftovers an earlier process of the same id left (a hundred stopped the writer once),
// a write finds a name of its own and leaves no temporary behind.
TEST(Dos, TemporariesOfAnEarlierProcessOfTheSameIdNeverBlockAWrite)
{
    Saved s;
    for (int n = 0; n < 120; ++n)
        std::ofstream(s.save / ("hiscrs.pnt.new-" + std::to_string(getpid()) + "-" + std::to_string(n)))
            << "x";
    for (int round = 0; round < 3; ++round)
        s.dos.Write("hiscrs.pnt", Bytes("table " + std::to_string(round)));
    EXPECT_EQ(Names(s.save), std::vector<std::string>{"hiscrs.pnt"});
}

// A FIFO, a device or a folder in place of a data file stops the reader at once with one line.
TEST(Dos, OnlyRegularFilesAreRead)
{
    struct Case
    {
        const char* name;
        const char* kind; // "fifo", "dir" or "zero" (a link to /dev/zero)
        std::function<void(Game&)> read;
    };
    const Case cases[] = {
        {"pal.hok", "fifo", [](Game& g) { LoadPalette(g); }},
        {"pal.hok", "zero", [](Game& g) { LoadPalette(g); }},
        {"title.ark", "fifo", [](Game& g) { LoadScreenImage(g, "title.ark"); }},
        {"title.ark", "dir", [](Game& g) { LoadScreenImage(g, "title.ark"); }},
        {"L001.LEV", "fifo", [](Game& g) { ReadLevelFile(g); }},
        {"L001.LEV", "zero", [](Game& g) { ReadLevelFile(g); }},
    };
    for (const auto& c : cases) {
        Saved s;
        Game& g = s.m.g();
        g.PaletteFileName = "pal.hok";
        g.LevelFileName = "L001.LEV";
        const fs::path path = s.m.dir / c.name;
        ASSERT_TRUE(test::MakeNotRegular(path, c.kind)) << c.name << " " << c.kind;
        EXPECT_EQ(FatalOf([&] { c.read(g); }),
                  "Path/File access error: " + path.string() + ": not a regular file")
            << c.name << " " << c.kind;
        EXPECT_TRUE(Names(s.save).empty()) << c.name << " " << c.kind;
    }
}

// A reader takes only what its format needs, so a huge file costs no more than a proper one.
TEST(Dos, ReadersTakeNoMoreThanTheFormatNeeds)
{
    Saved s;
    std::vector<uint8_t> palette(768);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = uint8_t(i % 64);
    s.m.WriteFile("pal.hok", palette);
    // Four gigabytes in all, nearly all of it a hole that takes no disk space.
    ASSERT_EQ(truncate((s.m.dir / "pal.hok").c_str(), off_t(4) << 30), 0);
    EXPECT_EQ(s.dos.Read("pal.hok", 768)->size(), 768u);
    EXPECT_EQ(s.dos.Read("pal.hok")->size(), Dos::DefaultReadLimit);
    Game& g = s.m.g();
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    EXPECT_EQ(g.LoadedRed[1], 3);
    EXPECT_EQ(g.LoadedBlue[255], 63);
}

} // namespace
} // namespace blx
