// Where a program finds its data set, what names a data set, and where the game's own files go.
#include "Harness.h"
#include "programs/HostMain.h"
#include "session/Folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace blx {
namespace {

namespace fs = std::filesystem;
using test::FreshFolder;

// Builds small throwaway folder trees and checks what the host code makes of them: which folder is
// taken for the data, which files count as missing, what id a data set hashes to, and where saves
// go. The first tests call the folder functions directly. Most later ones go through Go, which
// runs RunHosted with a stub program whose callback copies the PC's configuration into an Outcome;
// the last calls RunHosted itself because it must run without --headless. Environment variables
// belong to the whole process, so values changed for a test are put back before its checks can
// leave it early.
void Put(const fs::path& file, const std::string& text)
{
    // Opening a stream does not create folders, so the parents are made first; for a folder that
    // already exists this does nothing.
    fs::create_directories(file.parent_path());
    // An existing file is truncated, so a second Put replaces the contents. The temporary stream
    // is closed at the end of the statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << text;
}

// Spelled in lower case, while the first case below stores PAL.HOK and Title.hok: the search has
// to match without regard to case.
const std::vector<std::string> TwoFiles = {"pal.hok", "title.hok"};

// A place counts when it holds the whole set; one that is a file short is passed over for the
// next.
TEST(DataFolder, LookedForInTheCurrentFolderThenBesideTheProgramThenInTheInstalledPlace)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> current, built, installed; // files in each place
        // Empty when no place may be accepted.
        std::optional<std::string> expected;                // "current", "built", "installed"
    };
    // In the second row the current folder has pal.hok but no title.hok, so "built" wins. In the
    // last row the current and built folders would make a full set together, yet the answer is
    // none: places are not combined.
    const Case cases[] = {
        {"the current folder first", {"PAL.HOK", "Title.hok"}, TwoFiles, TwoFiles, "current"},
        {"one file short in the current folder", {"pal.hok"}, TwoFiles, TwoFiles, "built"},
        {"only the installed set", {}, {"title.hok"}, TwoFiles, "installed"},
        {"nowhere", {"pal.hok"}, {"title.hok"}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const fs::path root = FreshFolder();
        // The program sits in prefix/bin so that the installed place, ../share/blx from there,
        // falls inside the same fresh tree.
        const fs::path current = root / "here", program = root / "prefix" / "bin";
        const fs::path built = program / "data", installed = root / "prefix" / "share" / "blx";
        // All four folders exist even when a case puts nothing in them, so a place is turned down
        // for its files and not for being absent.
        for (const fs::path& dir : {current, program, built, installed})
            fs::create_directories(dir);
        for (const auto& f : c.current)
            Put(current / f, "x");
        for (const auto& f : c.built)
            Put(built / f, "x");
        for (const auto& f : c.installed)
            Put(installed / f, "x");
        const auto found = DefaultDataFolder(current, program, TwoFiles);
        // Each folder is wrapped in an optional so that the branches share one type with nullopt.
        const std::optional<fs::path> expected = !c.expected                ? std::nullopt
                                                 : *c.expected == "current" ? std::optional(current)
                                                 : *c.expected == "built"   ? std::optional(built)
                                                                            : std::optional(installed);
        // Paths compare by their text, not by the folder they reach: prefix/bin/../share/blx would
        // not equal the expected prefix/share/blx.
        EXPECT_EQ(found, expected) << c.name;
        fs::remove_all(root);
    }
}

TEST(DataFolder, MissingFilesAreNamedInOrderAndAFolderIsNoFile)
{
    const fs::path dir = FreshFolder();
    Put(dir / "TITLE.HOK", "x");
    // The name matches but it is a folder, so pal.hok must still be reported.
    fs::create_directories(dir / "pal.hok");
    // TITLE.HOK satisfies title.hok. The other two come back in the order and spelling of the
    // request.
    EXPECT_EQ(MissingDataFiles(dir, {"pal.hok", "title.hok", "set1.ark"}),
              (std::vector<std::string>{"pal.hok", "set1.ark"}));
    // A program that needs no files has none missing.
    EXPECT_TRUE(MissingDataFiles(dir, {}).empty());
    fs::remove_all(dir);
}

TEST(DataSetId, NamesTheGamesFilesWhereverTheyLieButNotTheHighScores)
{
    const fs::path a = FreshFolder(), b = FreshFolder();
    // Two folders with equal contents and different paths: an id that took in the path would
    // differ between them.
    for (const fs::path& dir : {a, b}) {
        Put(dir / "pal.hok", std::string(768, '\1'));
        Put(dir / "L001.LEV", "level one");
        Put(dir / "hiscrs.pnt", "table");
    }
    const std::string id = DataSetId(a);
    // Twelve lower-case hex digits, which can stand as a folder name in the save path.
    EXPECT_EQ(id.size(), 12u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(DataSetId(b), id) << "the same set installed twice";

    // Three changes at once, none of which may move the id: a replaced score table, an added text
    // file and a palette with other bytes.
    Put(b / "hiscrs.pnt", "another table");
    Put(b / "README.txt", "notes");
    Put(b / "pal.hok", std::string(768, '\2'));
    EXPECT_EQ(DataSetId(b), id) << "the high scores, the pictures and palettes and other files do not count";
    fs::rename(b / "L001.LEV", b / "l001.lev");
    EXPECT_EQ(DataSetId(b), id) << "names count without regard to case";

    // The new text has 7 bytes where the old had 9. The lower-case file is then removed so that
    // one level 1 is left.
    Put(b / "L001.LEV", "level 1");
    fs::remove(b / "l001.lev");
    EXPECT_NE(DataSetId(b), id) << "a changed level";
    // The first level gets its old text back, so the added L002.LEV alone must account for the
    // difference.
    Put(b / "L001.LEV", "level one");
    Put(b / "L002.LEV", "level two");
    EXPECT_NE(DataSetId(b), id) << "a level more";
    fs::remove_all(a);
    fs::remove_all(b);
}

// The name is part of every player's save folder path: a change of the hash would lose their tables.
TEST(DataSetId, IsAFixedHashOfTheLevelsNamesSizesAndContents)
{
    const fs::path dir = FreshFolder();
    // Present to show that it stays out of the hash: the expected id is worked out from the level
    // alone.
    Put(dir / "PAL.HOK", "abc");
    Put(dir / "L001.LEV", "level one");
    // The id is written out because comparing two calls would still pass after the hash itself had
    // changed.
    EXPECT_EQ(DataSetId(dir), "cf1e8b9e0a5b"); // FNV-1a of "l001.lev\0" "9:" "level one"
    fs::remove_all(dir);
}

// Sets an environment variable for the life of the object, then puts the old value back.
struct ScopedEnv
{
    std::string name;
    // Empty when the variable was not set, which the destructor must tell apart from one set to an
    // empty string.
    std::optional<std::string> old;
    // The body reads the member name, since the parameter n has been moved from by then.
    ScopedEnv(std::string n, const char* value) : name(std::move(n))
    {
        // The value is copied before the change below, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* v = std::getenv(name.c_str()))
            old = v;
        // Null removes the variable, while "" sets it to an empty value; the save folder cases
        // need both.
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }
    ~ScopedEnv() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

TEST(SaveFolder, UnderTheXdgDataHomeElseUnderHome)
{
    struct Case
    {
        // Null means the variable is unset for the case.
        const char *xdg, *home;
        std::optional<std::string> expected;
    };
    // A relative or empty XDG_DATA_HOME is passed over as if unset, giving .local/share under
    // HOME. With HOME unset or empty as well there is no folder at all, rather than one relative
    // to the current folder.
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/blx/0123456789ab"},
        {"relative/data", "/h", "/h/.local/share/blx/0123456789ab"},
        {nullptr, "/h", "/h/.local/share/blx/0123456789ab"},
        {"", "/h", "/h/.local/share/blx/0123456789ab"},
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases) {
        // Both objects end with the loop body, so each case starts from the original environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        const auto folder = PlayerSaveFolder("0123456789ab");
        EXPECT_EQ(folder ? std::optional(folder->string()) : std::nullopt, c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(SaveFolder, IsCreatedWhenMissingAndRefusedWhenItCannotBe)
{
    const fs::path root = FreshFolder();
    // An empty string means the folder is ready; any other text is the reason it is not. Both
    // levels, a and b, are made by the one call.
    EXPECT_EQ(PrepareSaveFolder(root / "a" / "b"), "");
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_TRUE(fs::is_empty(root / "a" / "b")) << "the write check leaves nothing behind";
    Put(root / "file", "x");
    // The parent is a regular file, so the folder cannot be made. On the next line the path exists
    // but is itself a file.
    EXPECT_NE(PrepareSaveFolder(root / "file" / "saves"), "");
    EXPECT_NE(PrepareSaveFolder(root / "file"), "");
    fs::remove_all(root);
}

// What a run through Go left behind. The fields filled by the callback keep their defaults when
// the program is refused before it starts.
struct Outcome
{
    int code = -1;
    std::string out, err;
    std::optional<fs::path> saveDir; // as the program's PC had it
    fs::path dataDir;
    std::vector<fs::path> programDirs;
    // Set by the callback, so it tells a refusal from a run that reached the program.
    bool ran = false;
    bool saveReadOnly = false;
};

// Runs a program that needs `dataSet` and saves files, headless, on the arguments.
Outcome Go(const std::vector<std::string>& args, const std::vector<std::string>& dataSet,
           const std::vector<std::string>& savedFiles = {})
{
    Outcome r;
    ProgramEntry entry;
    entry.name = "testgame";
    entry.about = "a test game";
    entry.dataSet = dataSet;
    entry.saves = true;
    entry.savedFiles = savedFiles;
    // The configuration is copied out while the PC is at hand. The callback holds r by reference,
    // which works because RunHosted calls it before Go returns. It then returns at once, which
    // ends the run.
    entry.run = [&r](ProgramRun& run) {
        r.ran = true;
        r.saveDir = run.pc.Config().saveDir;
        r.dataDir = run.pc.Config().dataDir;
        r.programDirs = run.pc.Config().programDirs;
        r.saveReadOnly = run.pc.Config().saveReadOnly;
    };
    // Headless goes in front of the caller's arguments, so these runs need no display.
    std::vector<std::string> all = {"--headless"};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    r.code = RunHosted(all, entry, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(DataFolder, AFolderWithoutTheDataSetIsRefusedBeforeAnythingIsCreated)
{
    const fs::path dir = FreshFolder();
    Put(dir / "pal.hok", "x");
    // Of the three files pal.hok is present, so the message must join the other two with "and", in
    // the order of the set.
    const Outcome r = Go({"--data", dir.string()}, {"title.hok", "pal.hok", "set1.ark"});
    EXPECT_EQ(r.code, exitcode::Failed);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.err,
              "testgame: " + dir.string() + " does not hold the data set: no title.hok and set1.ark\n");
    // The one entry is the pal.hok put there above.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "nothing created";
    fs::remove_all(dir);
}

TEST(DataFolder, NoDataSetAnywhereNamesEveryPlaceLookedAt)
{
    // Without --data the default places are searched, and the file name is one that none of them
    // should hold.
    const Outcome r = Go({}, {"no-such-file.hok"});
    EXPECT_EQ(r.code, exitcode::Failed);
    EXPECT_FALSE(r.ran);
    const fs::path program = ProgramFolder();
    // Built from the real current and program folders, as the run uses them. Normalizing turns
    // bin/../share/blx into share/blx, the form the message has to show.
    EXPECT_EQ(r.err, "testgame: no data set in " + fs::current_path().string() + ", " +
                         (program / "data").string() + " or " +
                         (program / ".." / "share" / "blx").lexically_normal().string() +
                         " (name one with --data DIR)\n");
}

TEST(SaveFolder, HeadlessKeepsWritesInMemoryUnlessASaveFolderIsNamed)
{
    const fs::path dir = FreshFolder();
    Put(dir / "pal.hok", "x");
    const Outcome memory = Go({"--data", dir.string()}, {"pal.hok"});
    EXPECT_EQ(memory.code, exitcode::Ended) << memory.err;
    EXPECT_EQ(memory.dataDir, dir);
    // The program declares that it saves, yet without --save a headless run is given no folder,
    // and that is no cause for a warning.
    EXPECT_EQ(memory.saveDir, std::nullopt);
    EXPECT_EQ(memory.err, "");
    const fs::path program = ProgramFolder();
    EXPECT_EQ(memory.programDirs,
              (std::vector<fs::path>{program, (program / ".." / "libexec" / "blx").lexically_normal()}))
        << "the intro player is looked for beside the program and in the helper folder";

    const Outcome saved = Go({"--data", dir.string(), "--save", (dir / "saves").string()}, {"pal.hok"});
    EXPECT_EQ(saved.code, exitcode::Ended) << saved.err;
    // Naming a folder is enough to have it created and passed to the PC, headless or not.
    EXPECT_EQ(saved.saveDir, dir / "saves");
    EXPECT_TRUE(fs::is_directory(dir / "saves"));
    EXPECT_EQ(saved.err, "");
    fs::remove_all(dir);
}

TEST(SaveFolder, OneThatCannotBeWrittenIsOneWarningAndTheRunKeepsWritesInMemory)
{
    const fs::path dir = FreshFolder();
    Put(dir / "pal.hok", "x");
    const fs::path save = dir / "pal.hok" / "saves"; // under a regular file: cannot be made, even by root
    const Outcome r = Go({"--data", dir.string(), "--save", save.string()}, {"pal.hok"});
    EXPECT_EQ(r.code, exitcode::Ended);
    EXPECT_TRUE(r.ran) << "the program runs";
    EXPECT_EQ(r.saveDir, std::nullopt);
    // Position 0 means the text begins with this. The reason inside the brackets is left
    // unchecked.
    EXPECT_EQ(r.err.find("testgame: cannot write the save folder " + save.string() + " ("), 0u) << r.err;
    // One line break means one line of warning.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    fs::remove_all(dir);
}

// A table in the save folder that the game could not replace is found before the game starts, with
// the same one warning as a save folder that cannot be written; the folder is then only read.
TEST(SaveFolder, ATableThatCannotBeReplacedIsFoundAtStartUp)
{
    struct Case
    {
        const char* kind;
        // Receives the path of the table inside the save folder and puts the obstacle there.
        std::function<void(const fs::path&)> put;
        const char* reason;
    };
    // The links are judged as links, whatever they point to: "x" names nothing in the save folder.
    // The last case places its link under an upper-case name.
    const Case cases[] = {
        {"write-protected",
         [](const fs::path& t) {
             Put(t, "table");
             fs::permissions(t, fs::perms(0444));
         },
         "write-protected, left as it is"},
        {"a link", [](const fs::path& t) { fs::create_symlink("/etc/hostname", t); },
         "a symbolic link, not replaced"},
        {"a folder", [](const fs::path& t) { fs::create_directory(t); }, "not a regular file"},
        {"a FIFO", [](const fs::path& t) { mkfifo(t.c_str(), 0644); }, "not a regular file"},
        {"another case", [](const fs::path& t) { fs::create_symlink("x", t.parent_path() / "HISCRS.PNT"); },
         "a symbolic link, not replaced"},
    };
    for (const auto& c : cases) {
        const fs::path dir = FreshFolder();
        Put(dir / "pal.hok", "x");
        const fs::path save = dir / "saves";
        fs::create_directories(save);
        c.put(save / "hiscrs.pnt");
        // Listing hiscrs.pnt among the saved files is what has it examined at start-up.
        const Outcome r = Go({"--data", dir.string(), "--save", save.string()}, {"pal.hok"}, {"hiscrs.pnt"});
        // The warning uses the name as found on disk, not as the program asked for it.
        const std::string name = std::string(c.kind) == "another case" ? "HISCRS.PNT" : "hiscrs.pnt";
        EXPECT_EQ(r.code, exitcode::Ended) << c.kind;
        // The folder is still handed to the PC, so existing files can be read; a folder that
        // cannot be made leaves saveDir empty.
        EXPECT_EQ(r.saveDir, save) << c.kind;
        EXPECT_TRUE(r.saveReadOnly) << c.kind;
        EXPECT_EQ(r.err, "testgame: cannot write the save folder " + save.string() + " (" + name + ": " +
                             c.reason + "): what the game saves is kept for this run only\n");
        fs::remove_all(dir);
    }
    // The counterpart: an ordinary writable table brings no warning and leaves the folder open for
    // writing.
    const fs::path dir = FreshFolder();
    Put(dir / "pal.hok", "x");
    Put(dir / "saves" / "hiscrs.pnt", "table");
    const Outcome fine =
        Go({"--data", dir.string(), "--save", (dir / "saves").string()}, {"pal.hok"}, {"hiscrs.pnt"});
    EXPECT_EQ(fine.err, "");
    EXPECT_FALSE(fine.saveReadOnly);
    fs::remove_all(dir);
}

// A window run that stops on "no display" makes nothing on disk first: no save folder, no settings.
TEST(SaveFolder, ARunWithoutADisplayCreatesNothing)
{
    const fs::path dir = FreshFolder();
    Put(dir / "data" / "pal.hok", "x");
    // Unsetting these removes the display and driver choices, and sends default data and settings
    // paths under HOME. The null values are not used.
    const std::map<std::string, const char*> unset = {{"SDL_VIDEODRIVER", nullptr},
                                                      {"DISPLAY", nullptr},
                                                      {"WAYLAND_DISPLAY", nullptr},
                                                      {"XDG_DATA_HOME", nullptr},
                                                      {"XDG_CONFIG_HOME", nullptr}};
    std::map<std::string, std::optional<std::string>> saved;
    for (const auto& [name, value] : unset) {
        const char* was = std::getenv(name.c_str());
        saved[name] = was ? std::optional<std::string>(was) : std::nullopt;
        unsetenv(name.c_str());
    }
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // This folder does not exist yet, so a save or settings folder made at a default place would
    // bring it into being.
    setenv("HOME", (dir / "home").c_str(), 1);
    ProgramEntry entry;
    entry.name = "testgame";
    entry.dataSet = {"pal.hok"};
    entry.saves = true;
    bool ran = false;
    entry.run = [&](ProgramRun&) { ran = true; };
    std::ostringstream out, err;
    const int code = RunHosted({"--data", (dir / "data").string()}, entry, out, err);
    // The environment is restored before the checks, because the skip below returns from the test.
    setenv("HOME", home.c_str(), 1);
    for (const auto& [name, value] : saved)
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
    if (access("/dev/dri/card0", R_OK | W_OK) == 0 || access("/dev/dri/card1", R_OK | W_OK) == 0)
        GTEST_SKIP() << "this machine has a graphics device: a window may open without a display";
    EXPECT_EQ(code, exitcode::Failed);
    EXPECT_FALSE(ran);
    EXPECT_EQ(err.str(), "testgame: no display: use --headless\n");
    EXPECT_FALSE(fs::exists(dir / "home")) << "nothing made before the display opened";
    fs::remove_all(dir);
}

} // namespace
} // namespace blx
