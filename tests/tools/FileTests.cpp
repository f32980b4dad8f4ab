// The tools' files: only regular files of a bounded size are read (the intro player neither waits on a
// FIFO nor reads a device to its end), writes never go through a link, and every message is one line.
#include "../NotRegular.h"
#include "ToolFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
// The folder of the built tools, set by the build; the tests put it in front of a tool's name to
// form a command.
const std::string Bin = BLX_TOOLS_BIN_DIR;

struct ToolFiles : ::testing::Test
{
    fs::path dir = [] {
        // A writable array, because mkdtemp replaces the X's in place; each test so gets a folder
        // of its own.
        char pattern[] = "/tmp/blxfilesXXXXXX";
        return fs::path(mkdtemp(pattern));
    }();
    std::string errors;
    ~ToolFiles() override { fs::remove_all(dir); }

    // Runs a command in the folder under a time limit; returns its exit code, keeps its stderr.
    int Run(const std::string& command)
    {
        // Running inside the folder lets the tools be given bare names, which then appear bare in
        // their messages. The time limit ends a tool that hangs on a FIFO or a device; timeout
        // then exits with 124, which no test here expects.
        const std::string cmd = "cd '" + dir.string() + "' && BLX_HEADLESS=1 timeout 20 " + command + " 2>'" +
                                (dir / ".err").string() + "'";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / ".err");
        std::stringstream s;
        s << in.rdbuf();
        errors = s.str();
        fs::remove(dir / ".err");
        // std::system gives a wait status, from which the exit code must be taken; -1 stands for a
        // shell that did not exit normally.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ToolFiles, TheIntroPlayerReadsOnlyRegularFiles)
{
    ASSERT_EQ(Run(Bin + "/blxdata data >/dev/null"), 0) << errors;
    // Later calls of Run change into this folder, so the player finds the data set under its plain
    // names.
    dir /= "data";
    const struct
    {
        const char* name; // replaced by a FIFO, a folder or a link to /dev/zero
        const char* kind;
    } cases[] = {
        {"intro.scr", "fifo"},  {"intro.scr", "zero"},  {"intro.scr", "dir"},
        {"intro1.ark", "fifo"}, {"intro1.ark", "zero"}, {"intro1.hok", "fifo"},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / c.name, kept = dir / (std::string(c.name) + ".kept");
        // The real file is set aside and put back after the case, so each case breaks one file
        // only and the next finds the set whole.
        fs::rename(path, kept);
        ASSERT_TRUE(blx::test::MakeNotRegular(path, c.kind)) << c.name << " " << c.kind;
        EXPECT_EQ(Run(Bin + "/aaplay intro.scr"), 1) << c.name << " " << c.kind;
        EXPECT_EQ(errors, "aaplay: " + std::string(c.name) + ": cannot open: not a regular file\n");
        fs::remove(path);
        fs::rename(kept, path);
    }
}

// The contact sheet looks for the optional pictures without opening them: a FIFO among them is
// refused with one line instead of holding the tool until a writer comes.
TEST_F(ToolFiles, TheSheetRefusesWhatIsNotARegularFileWithoutWaiting)
{
    ASSERT_EQ(Run(Bin + "/blxdata data >/dev/null"), 0) << errors;
    for (const char* kind : {"fifo", "dir", "zero"}) {
        fs::remove_all(dir / "data" / "bg11.ark");
        ASSERT_TRUE(blx::test::MakeNotRegular(dir / "data" / "bg11.ark", kind)) << kind;
        EXPECT_EQ(Run(Bin + "/blxtool sheet sheet.png --data data"), 1) << kind;
        EXPECT_EQ(errors, "blxtool: data/bg11.ark: cannot open: not a regular file\n") << kind;
    }
}

TEST_F(ToolFiles, AnIntroStepWithControlBytesGetsOneLine)
{
    std::ofstream(dir / "x.scr") << "BLXINTRO 1\nfade\x7f"
                                    "in\x1b 10\n";
    EXPECT_EQ(Run(Bin + "/aaplay x.scr"), 1);
    // The control bytes must come out as the visible text \x7f and \x1b, within a single line.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("unknown step 'fade\\x7fin\\x1b'"), std::string::npos) << errors;
}

TEST_F(ToolFiles, AToolNeverWritesThroughALinkNorOverAProtectedFile)
{
    std::ofstream(dir / "target") << "keep";
    // Neither following the link nor replacing it is allowed: the target must keep its text and
    // the link must still be a link.
    fs::create_symlink(dir / "target", dir / "link.LEV");
    EXPECT_THROW(blxkit::WriteFileAtomic((dir / "link.LEV").string(), std::string("level")),
                 blxkit::ToolError);
    std::ofstream(dir / "locked.LEV") << "locked";
    // A rename over a file needs write permission on the folder only, so this mode protects the
    // file only if the writer looks at it.
    fs::permissions(dir / "locked.LEV", fs::perms(0444));
    try {
        blxkit::WriteFileAtomic((dir / "locked.LEV").string(), std::string("level"));
        ADD_FAILURE() << "a protected file was replaced";
    } catch (const blxkit::ToolError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir / "locked.LEV").string() + ": cannot write: write-protected, left as it is");
    }
    std::ifstream target(dir / "target"), locked(dir / "locked.LEV");
    std::string a, b;
    std::getline(target, a);
    std::getline(locked, b);
    EXPECT_EQ(a, "keep");
    EXPECT_EQ(b, "locked");
    EXPECT_TRUE(fs::is_symlink(dir / "link.LEV"));
}

TEST_F(ToolFiles, AReadTakesNoFileLargerThanItsBound)
{
    std::ofstream(dir / "big");
    // One byte over the bound, which is 64 MiB. Growing the file by resize avoids writing that
    // much data from the test.
    fs::resize_file(dir / "big", blxkit::ReadLimit + 1);
    try {
        blxkit::ReadFile((dir / "big").string());
        ADD_FAILURE() << "read past the bound";
    } catch (const blxkit::ToolError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir / "big").string() + ": cannot open: larger than 67108864 bytes");
    }
}

} // namespace
