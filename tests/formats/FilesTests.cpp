// The file layer's writers beyond replacing a file: a new file only where nothing is, and a file that
// grows piece by piece; neither goes through a link nor waits on a FIFO.
#include "Harness.h"
#include "NotRegular.h"
#include "formats/Files.h"
#include "picture/Picture.h"
#include "session/Screenshot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace blx {
namespace {

namespace fs = std::filesystem;

using test::Names;

// Runs WriteNewFile, GrowingFile and SaveScreenshot on real folders and looks at what they leave
// on disk. The first two tests share one table of obstacles: an entry puts something at the target
// path, the writer is tried, and the outcome is checked whether it returns or throws. Links point
// into a second folder, so anything written through one shows up there. The screenshot test plants
// its own links at the names to be tried next.
const std::vector<uint8_t> Bytes = {'n', 'e', 'w'};

// What is in the way of a new file, and of a growing one.
struct InTheWay
{
    // Labels a failing case, and "nothing" is also compared by value in the WriteNewFile test, so
    // renaming that entry changes what is expected of it.
    const char* what;
    // The folder of the second path exists but the file does not, so a link to it dangles unless
    // the entry creates the target first.
    std::function<void(const fs::path& at, const fs::path& outside)> put;
    bool grows; // a GrowingFile takes its place (cut to nothing)
};

const InTheWay Cases[] = {
    {"nothing", [](const fs::path&, const fs::path&) {}, true},
    {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "old"; }, true},
    {"a dangling link", [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); },
     false},
    {"a link to a file",
     [](const fs::path& at, const fs::path& outside) {
         // The target holds "old", so a write that followed the link would change it visibly.
         std::ofstream(outside) << "old";
         fs::create_symlink(outside, at);
     },
     false},
    {"a FIFO", [](const fs::path& at, const fs::path&) { test::MakeNotRegular(at, "fifo"); }, false},
    {"a write-protected file",
     [](const fs::path& at, const fs::path&) {
         // Written before the permissions change, since the stream has to open the file for
         // writing.
         std::ofstream(at) << "old";
         fs::permissions(at, fs::perms(0444));
     },
     false},
};

TEST(WriteNewFile, WritesOnlyWhereNothingIsAndLeavesNoTemporary)
{
    for (const auto& c : Cases) {
        const auto dir = test::FreshFolder(), outside = test::FreshFolder() / "target";
        const auto at = dir / "shot.png";
        c.put(at, outside);
        const bool empty = std::string(c.what) == "nothing";
        try {
            WriteNewFile(at, Bytes);
            // Reached when nothing was thrown. The handler below checks the opposite, so a wrong
            // outcome fails either way.
            EXPECT_TRUE(empty) << c.what << " was replaced";
            EXPECT_EQ(test::ReadAll(at), "new");
        } catch (const FileError& e) {
            EXPECT_FALSE(empty) << e.what();
            EXPECT_EQ(e.kind, FileError::Kind::Exists) << c.what;
        }
        // A link or a FIFO counts as one name too, so the list is the same for every entry; a
        // leftover temporary would be a second name.
        EXPECT_EQ(Names(dir), std::vector<std::string>{"shot.png"}) << c.what;
        EXPECT_NE(fs::exists(outside) ? test::ReadAll(outside) : "", "new") << c.what;
        fs::remove_all(dir);
        fs::remove_all(outside.parent_path());
    }
}

TEST(GrowingFile, TakesTheFileOrARegularOneAndNeverALinkOrAFifo)
{
    for (const auto& c : Cases) {
        const auto dir = test::FreshFolder(), outside = test::FreshFolder() / "target";
        const auto at = dir / "game.txt";
        c.put(at, outside);
        try {
            GrowingFile file(at);
            file.Append("wait 3\n");
            file.Append("key a\n");
            file.Close();
            EXPECT_TRUE(c.grows) << c.what << " was written";
            // The exact comparison also shows that "old" was cut away and not appended to.
            EXPECT_EQ(test::ReadAll(at), "wait 3\nkey a\n");
        } catch (const FileError& e) {
            EXPECT_FALSE(c.grows) << e.what();
        }
        EXPECT_NE(fs::exists(outside) ? test::ReadAll(outside) : "", "wait 3\nkey a\n") << c.what;
        fs::remove_all(dir);
        fs::remove_all(outside.parent_path());
    }
}

// A link planted at the next screenshot's name (they are predictable) is passed by, never followed.
TEST(Screenshot, ALinkAtTheNextNameIsNeverFollowed)
{
    const auto dir = test::FreshFolder(), outside = test::FreshFolder();
    Picture picture;
    picture.width = 320;
    picture.height = 200;
    picture.pixels.assign(320 * 200, 0x102030);
    const std::time_t when = 1767225600;
    std::tm local{};
    // The expected names are built from local time, so they agree with the saved ones in whatever
    // zone the test runs.
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "blx-%Y-%m-%d-%H%M%S", &local);
    fs::create_symlink(outside / "planted.png", dir / (std::string(stamp) + ".png"));
    // The plain "-2" name stays free and just the raw one is taken. Both pictures must still move
    // on to "-3", because the pair shares one number.
    fs::create_symlink(outside / "planted-raw.png", dir / (std::string(stamp) + "-2-320x200.png"));
    const auto files = SaveScreenshot(picture, dir, when);
    EXPECT_EQ(files.picture, dir / (std::string(stamp) + "-3.png"));
    EXPECT_EQ(files.raw, dir / (std::string(stamp) + "-3-320x200.png"));
    EXPECT_TRUE(Names(outside).empty()) << "nothing made through a link";
    EXPECT_EQ(Names(dir).size(), 4u) << "the two links and the two pictures, no temporary";
    fs::remove_all(dir);
    fs::remove_all(outside);
}

} // namespace
} // namespace blx
