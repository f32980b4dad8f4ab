// blxalt's start-up: the set-up of its own constants, the calibration, and the intro player between
// two clears, with nothing printed and nothing waited for.
#include "Harness.h"
#include "state/Seams.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace blx {
namespace {

using test::FreshFolder;
using test::TestMachine;

// A folder with a stand-in intro player that notes its arguments in the current directory.
std::filesystem::path IntroPlayerFolder()
{
    const auto dir = FreshFolder();
    const auto player = dir / "aaplay";
    std::ofstream(player) << "#!/bin/sh\necho \"$@\" > aaplay-ran.txt\n";
    chmod(player.c_str(), 0755);
    return dir;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StartUp, SetsUpTheGameCalibratesAndRunsTheIntroPlayer)
{
    const auto players = IntroPlayerFolder();
    MachineConfig config;
    config.programDirs = {players};
    TestMachine m(config);
    Game& g = m.g();
    g.SoundMode = 2;

    EXPECT_EQ(StartUp(g), Screen::NewGame);

    const char* passwords[] = {"PEBBLES", "TULIP",   "WALNUT", "MINT",     "ORCHID",
                               "BANANA",  "MEADOWS", "HAIL",   "VOLCANOS", "PANCAKES"};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(g.LevelPassword[k], passwords[k - 1]) << k;
    EXPECT_EQ(g.PasswordText, "********");
    EXPECT_EQ(g.StarLayerSize, 17);
    EXPECT_EQ(g.StarCount, 51);
    EXPECT_EQ(g.Options.StarX.size(), size_t(g.StarCount + 1)) << "star arrays 0..51";
    EXPECT_EQ(g.FloorTimer, 870);
    EXPECT_EQ(g.SoundMode, 0);
    EXPECT_GT(g.Alt.DelayCount, 0);

    EXPECT_EQ(ReadText(m.dir / "aaplay-ran.txt"), "intro.scr\n");
    EXPECT_EQ(m.pc.Mouse().ResetCount(), 0) << "no mouse detection or set-up";
    EXPECT_EQ(m.pc.VideoMode(), 0x03) << "the screen mode is left to NewGame";
    std::filesystem::remove_all(players);
}

TEST(StartUp, PrintsNothingEvenWhenTheIntroPlayerIsMissing)
{
    TestMachine m;
    m.pc.Text().Write("left by the shell");
    EXPECT_EQ(StartUp(m.g()), Screen::NewGame);
    EXPECT_EQ(m.pc.Text().ToUtf8(), "") << "the interpreter's complaint is cleared with the screen";
}

} // namespace
} // namespace blx
