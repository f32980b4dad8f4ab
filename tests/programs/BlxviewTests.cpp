// blxview end to end: the built program run headless on a script, on fixture files made here.
#include "Harness.h"
#include "HostKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

namespace blx {
namespace {

// Runs the built viewer as a separate process and judges it by its exit code, its error text and
// the PNG snapshots its script asks for. Each test writes a picture and a palette into its own
// fresh folder with MakeFiles, then passes a script and arguments to Run, which may be called
// repeatedly on the same files. The folder and everything in it go when the fixture is destroyed.
struct BlxviewFixture : ::testing::Test
{
    std::filesystem::path dir = test::FreshFolder();
    std::string program = std::string(BLX_BUILD_DIR) + "/blxview";
    ~BlxviewFixture() override { std::filesystem::remove_all(dir); }

    // A fatal failure here makes GoogleTest skip the test body, so a missing program is reported
    // once by name.
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built"; }

    // A picture: the left half colour 1, the right half colour 2; a palette: 1 red, 2 blue.
    void MakeFiles(const std::filesystem::path& picture, const std::filesystem::path& palette) const
    {
        // Seven header bytes precede the 64000 pixels, one byte each in rows of 320.
        std::vector<uint8_t> ark = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA};
        for (int i = 0; i < 64000; ++i)
            ark.push_back(i % 320 < 160 ? 1 : 2);
        std::filesystem::create_directories(picture.parent_path());
        std::filesystem::create_directories(palette.parent_path());
        std::ofstream(picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(ark.data()), std::streamsize(ark.size()));
        // Three bytes per colour, so colour n starts at 3n: red of colour 1 is byte 3, blue of
        // colour 2 is byte 8.
        std::vector<char> hok(768, 0);
        hok[3] = 63;     // 1: red
        hok[6 + 2] = 63; // 2: blue
        std::ofstream(palette, std::ios::binary).write(hok.data(), std::streamsize(hok.size()));
    }

    struct Outcome
    {
        // Stays -1 when the program did not exit normally, for example when a signal ended it.
        int code = -1;
        std::string err;
    };
    Outcome Run(const std::string& script, const std::string& arguments)
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir / "view.txt") << script;
        // The cd makes relative names in the script and arguments resolve inside the test folder.
        // The arguments are unquoted so that the shell splits them.
        const std::string command = "cd '" + dir.string() + "' && '" + program +
                                    "' --headless --script view.txt " + arguments + " 2> err.txt > out.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadText(dir / "err.txt")};
    }
};

TEST_F(BlxviewFixture, FadesInWaitsForAKeyAndFadesOut)
{
    MakeFiles(dir / "art" / "pic.ark", dir / "art" / "pic.hok");
    const auto outcome =
        Run("wait 32\nsnap half.png\nwait 40\nsnap full.png\nkey x\nwait 100\n", "art/pic.ark art/pic.hok");
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    const auto half = test::ReadPng(dir / "half.png"), full = test::ReadPng(dir / "full.png");
    ASSERT_TRUE(half && full);
    // Level 32 of 63 widens to 32 * 4 + 32 / 16 = 130, which is 0x82; level 63 gives 255 the same
    // way.
    EXPECT_EQ(half->pixels[0], 0x820000u) << "32 steps of 63 into the fade";
    EXPECT_EQ(full->pixels[0], 0xFF0000u);
    EXPECT_EQ(full->pixels[319], 0x0000FFu);
}

TEST_F(BlxviewFixture, EndsOnAMouseButtonToo)
{
    MakeFiles(dir / "pic.ark", dir / "pic.hok");
    EXPECT_EQ(Run("wait 70\nbuttons 2\nwait 100\n", "pic.ark pic.hok").code, 0);
    // Exit code 3 tells a script that ran out from a viewer closed by input, which gives 0.
    EXPECT_EQ(Run("wait 70\nwait 100\n", "pic.ark pic.hok").code, 3) << "nothing pressed: still showing";
}

TEST_F(BlxviewFixture, PaletteFromAnotherFolderAndNamesUnderTheDataFolder)
{
    MakeFiles(dir / "pictures" / "pic.ark", dir / "palettes" / "Pic.HOK");
    EXPECT_EQ(Run("wait 70\nsnap a.png\nkey Esc\nwait 100\n", "pictures/pic.ark palettes/Pic.HOK").code, 0);
    EXPECT_EQ(test::ReadPng(dir / "a.png")->pixels[0], 0xFF0000u);
    // The picture exists only under pictures, so success depends on --data; the palette name
    // climbs back out of that folder.
    EXPECT_EQ(Run("wait 70\nkey Esc\nwait 100\n", "--data pictures pic.ark ../palettes/Pic.HOK").code, 0);
}

TEST_F(BlxviewFixture, BrokenOrMissingFilesStopWithOneLine)
{
    MakeFiles(dir / "pic.ark", dir / "pic.hok");
    const auto missing = Run("wait 70\n", "nope.ark pic.hok");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "blxview: File not found: nope.ark\n");
    EXPECT_EQ(Run("wait 70\n", "pic.ark nope.hok").err, "blxview: File not found: nope.hok\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "nope.hok"))
        << "the viewer makes no palette of a typing error";

    std::filesystem::resize_file(dir / "pic.ark", 1000);
    const auto cut = Run("wait 70\n", "pic.ark pic.hok");
    EXPECT_EQ(cut.code, 1);
    EXPECT_EQ(cut.err, "blxview: Input past end of file: pic.ark\n");
    // The picture is still cut short here, so a message naming pic.hok also shows that the
    // palette's error comes first.
    std::filesystem::resize_file(dir / "pic.hok", 700);
    EXPECT_EQ(Run("wait 70\n", "pic.ark pic.hok").err, "blxview: Input past end of file: pic.hok\n");
}

TEST_F(BlxviewFixture, BadScriptLineIsReportedWithItsNumber)
{
    MakeFiles(dir / "pic.ark", dir / "pic.hok");
    const auto outcome = Run("wait 70\n\nclick 3 4\n", "pic.ark pic.hok");
    EXPECT_EQ(outcome.code, 2);
    EXPECT_NE(outcome.err.find("line 3"), std::string::npos) << outcome.err;
}

} // namespace
} // namespace blx
