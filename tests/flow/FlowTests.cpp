// The spine: blxmain's start-up with its probe screen and wait, the new game and its seed, the way into
// play, and a run of many games in which the stack does not grow.
#include "../play/PlayKit.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace blx {
namespace {

using test::PlayMachine;
using test::TestMachine;

// Empty text gives no lines at all, and a line break at the very end adds none, so the size of the
// result is the number of lines on the screen. Blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A folder with a stand-in intro player that notes its arguments and what the screen showed.
std::filesystem::path IntroPlayerFolder()
{
    const auto dir = test::FreshFolder();
    const auto player = dir / "aaplay";
    // The note goes to the current directory, not to the script's folder. Tests look for it in the
    // machine's own folder, so the player must be started from there.
    std::ofstream(player) << "#!/bin/sh\necho \"$@\" > aaplay-ran.txt\n";
    // The script needs its execute bit, or the shell refuses to run it.
    chmod(player.c_str(), 0755);
    return dir;
}

TEST(StartUp, RunsTheIntroPlayerThenPrintsTheProbeScreen)
{
    MachineConfig config;
    config.programDirs = {IntroPlayerFolder()};
    TestMachine m(config);
    Game& g = m.g();
    // StartUp ends in a wait for a key or a button. The key is queued beforehand so that the wait
    // is over at once. It has no effect on the intro player, which runs earlier.
    m.pc.Keys().Push('a', 0x1E);
    ASSERT_EQ(StartUp(g), Screen::NewGame);
    std::ifstream ran(m.dir / "aaplay-ran.txt");
    std::string args;
    std::getline(ran, args);
    EXPECT_EQ(args, "intro.scr");
    const auto lines = Lines(m.pc.Text().ToUtf8());
    // The screen is cleared at the end of start-up: the probe screen is seen while it waits.
    EXPECT_TRUE(lines.empty());
}

TEST(StartUp, ProbeScreenShowsTheMachineAndWaits)
{
    // Only the mouse line varies. Without a mouse it is left out altogether, giving three lines
    // and not a message about a missing one.
    const struct
    {
        int mouseButtons;
        std::vector<std::string> screen;
    } cases[] = {
        {3,
         {"    COMPUTERTYP: 486", "  SUPER-VGA CARD FOUND", "   2048 KB VGA-MEMORY",
          "MOUSE WITH 3 BUTTONS FOUND!"}},
        {2,
         {"    COMPUTERTYP: 486", "  SUPER-VGA CARD FOUND", "   2048 KB VGA-MEMORY",
          "MOUSE WITH 2 BUTTONS FOUND!"}},
        {0, {"    COMPUTERTYP: 486", "  SUPER-VGA CARD FOUND", "   2048 KB VGA-MEMORY"}},
    };
    for (const auto& c : cases) {
        MachineConfig config;
        config.mouseButtons = c.mouseButtons;
        TestMachine m(config);
        Game& g = m.g();
        std::vector<std::string> shown;
        // StartUp does not return until its wait ends, so the screen can only be read from inside
        // it. The copy is made before the key is pushed, because the screen is cleared once the
        // wait is over.
        m.host.onRetrace = [&](Pc& pc, uint64_t frame) {
            if (frame == 3) {
                shown = Lines(pc.Text().ToUtf8());
                pc.Keys().Push('\r', 0x1C);
            }
        };
        ASSERT_EQ(StartUp(g), Screen::NewGame);
        // The command interpreter's answer to the missing player is printed over by the probe screen.
        ASSERT_EQ(shown.size(), c.screen.size()) << c.mouseButtons << " buttons";
        for (size_t k = 0; k < shown.size(); ++k)
            EXPECT_EQ(shown[k].substr(0, c.screen[k].size()), c.screen[k]) << c.mouseButtons << " buttons";
        EXPECT_EQ(shown[1], "  SUPER-VGA CARD FOUND");
    }
}

TEST(StartUp, TheWaitEndsWithAKeyOrAButtonValueOfTwoOrMore)
{
    // The value is compared as a number, not by its bits: 4 ends the wait though bit 1 is clear,
    // and 1 alone does not, which is the lowest button by itself.
    const struct
    {
        int buttons;
        bool ends;
    } cases[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, true}, {0, false}};
    for (const auto& c : cases) {
        TestMachine m;
        // Values 0 and 1 leave StartUp waiting for good. The frame limit ends the run with
        // PowerOff, which the test reads as a wait that did not end.
        m.host.frameLimit = 200;
        m.host.onRetrace = [&](Pc& pc, uint64_t frame) {
            // The buttons change only at the fifth frame, when the wait is already running, so it
            // has to look at them again and again.
            if (frame == 5)
                pc.Mouse().SetButtons(uint16_t(c.buttons));
        };
        bool ended = true;
        try {
            (void)StartUp(m.g());
        } catch (const PowerOff&) {
            ended = false;
        }
        EXPECT_EQ(ended, c.ends) << "buttons " << c.buttons;
    }
}

TEST(StartUp, WithoutASuperVgaCardPrintsTwoLinesAndEnds)
{
    MachineConfig config;
    config.svga = "none";
    TestMachine m(config);
    Game& g = m.g();
    // No key is queued here, so this path must return without waiting. The text also stays on the
    // screen, unlike after a normal start.
    EXPECT_EQ(StartUp(g), Screen::End);
    const auto lines = Lines(m.pc.Text().ToUtf8());
    ASSERT_EQ(lines.size(), 2u);
    // These are the first 20 characters, positions 0 to 19, so position 20 is the first one after
    // the number.
    EXPECT_EQ(lines[0].substr(0, 20), "    COMPUTERTYP: 486");
    EXPECT_EQ(m.pc.Text().CharAt(0, 20), ' '); // the number's trailing blank
    EXPECT_EQ(lines[1], "NO SVGACARD!");
    EXPECT_EQ(m.pc.VideoMode(), 0x03);
    // Still empty: the program ends before the game's own values are set up.
    EXPECT_EQ(g.PasswordText, "");
}

TEST(StartUp, SetsUpTheGame)
{
    TestMachine m;
    Game& g = m.g();
    // Given a value other than 0 first, so that the 0 expected below must come from StartUp and
    // not from a fresh Game.
    g.SoundMode = 2;
    m.pc.Keys().Push(' ', 0x39);
    ASSERT_EQ(StartUp(g), Screen::NewGame);
    const char* passwords[] = {"PEBBLES", "TULIP",   "WALNUT", "MINT",     "ORCHID",
                               "BANANA",  "MEADOWS", "HAIL",   "VOLCANOS", "PANCAKES"};
    // LevelPassword counts its levels from 1, the list here from 0.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(g.LevelPassword[k], passwords[k - 1]);
    EXPECT_EQ(g.PasswordText, "********");
    EXPECT_EQ(g.StarLayerSize, 25);
    EXPECT_EQ(g.StarCount, 75);
    EXPECT_EQ(g.FloorTimer, 870);
    EXPECT_EQ(g.SoundMode, 0);
    EXPECT_EQ(m.pc.Mouse().ResetCount(), 3); // two detections and the set-up
}

TEST(NewGame, SeedsRandomFromTheTimeOfDay)
{
    // Every call builds a new machine, so two calls share nothing but the start time. Equal
    // results then mean that the time alone decides the seed.
    const auto draws = [](double startSeconds, int games) {
        MachineConfig config;
        config.startSeconds = startSeconds;
        TestMachine m(config);
        std::vector<float> out;
        for (int k = 0; k < games; ++k) {
            // Time in the machine passes only as it is spent, here in nanoseconds. Without this
            // the second game could start at the same moment and draw the same numbers.
            m.pc.Spend(250'000'000); // a quarter of a second between games
            (void)NewGame(m.g());
            out.push_back(Random(m.g()));
            out.push_back(Random(m.g()));
        }
        return out;
    };
    EXPECT_EQ(draws(3600, 1), draws(3600, 1));
    EXPECT_NE(draws(3600, 1), draws(3600.5, 1));
    const auto two = draws(3600, 2);
    // Each game adds two draws, so two[2] is the first draw of the second game, set against
    // two[0], the first of the first.
    EXPECT_NE(two[0], two[2]); // the second game is seeded anew, at a later time
    for (const float r : draws(40000, 1))
        EXPECT_TRUE(r >= 0.0f && r < 1.0f);
}

TEST(Random, IsUniformInZeroToOne)
{
    TestMachine m;
    // A fixed seed makes the counts the same on each run, so the test cannot fail by chance now
    // and then.
    SeedRandom(m.g(), 1234.56);
    int buckets[10] = {};
    for (int k = 0; k < 100000; ++k) {
        const float r = Random(m.g());
        ASSERT_TRUE(r >= 0.0f && r < 1.0f);
        // RandomInt(g, 10) must give 0 to 9, as its result is used directly as an index into the
        // ten buckets.
        ++buckets[RandomInt(m.g(), 10)];
    }
    for (const int b : buckets)
        EXPECT_NEAR(b, 10000, 500);
}

TEST(EnterLevel, LoadsThePlayPaletteAndEndsOnWhite)
{
    PlayMachine m;
    std::vector<uint8_t> palette(768);
    // Entry 1 starts at byte 3, so its red level is 3. That tells the loaded palette apart from an
    // empty one.
    for (size_t k = 0; k < palette.size(); ++k)
        palette[k] = uint8_t(k % 64);
    m.WriteFile("pal.hok", palette);
    Game& g = m.g();
    SetGraphicsMode(g);
    EXPECT_EQ(EnterLevel(g), Screen::StartLevel);
    EXPECT_EQ(g.PaletteFileName, "pal.hok");
    EXPECT_EQ(g.PaletteRed[1], 3);
    // All 256 entries must be white in the DAC while the arrays keep the loaded palette, so that
    // the level can be drawn unseen and then faded in.
    for (const auto& rgb : m.pc.Video().Dac())
        ASSERT_EQ(rgb, (Vga::Rgb{63, 63, 63}));
}

TEST(StartLevel, ReadsAndDrawsTheLevelThenPlays)
{
    PlayMachine m({{100, 50, 2, 0}}, 1);
    m.SetLevel(42, {{60, 40, 3, 0}, {90, 40, 3, 1}});
    m.Start(42);
    Game& g = m.g();
    // The level number is padded with zeros to three digits. The machine was built with another
    // brick, at 100,50, so the pixel at 60,40 shows that file 42 was read.
    EXPECT_EQ(g.LevelFileName, "L042.LEV");
    // Two bricks are on the level, but only one of them counts towards clearing it.
    EXPECT_EQ(g.BricksToClear, 1);
    EXPECT_EQ(m.Pixel(60, 40), test::BrickColour(3, 1));
    EXPECT_EQ(g.ScoreColour, 17);
}

TEST(StartLevel, AMissingLevelFileStopsTheProgram)
{
    PlayMachine m;
    // Uses up StartUp's wait. The test then goes through the normal start, so the missing file is
    // met in the state a real game would have.
    m.pc.Keys().Push(' ', 0x39);
    ASSERT_EQ(StartUp(m.g()), Screen::NewGame);
    ASSERT_EQ(NewGame(m.g()), Screen::Title);
    m.g().Level = 7;
    try {
        (void)StartLevel(m.g());
        ADD_FAILURE() << "no stop";
    } catch (const Fatal& f) {
        EXPECT_STREQ(f.what(), "File not found: L007.LEV");
    }
    // A missing level is not created on disk by the attempt to read it.
    EXPECT_FALSE(std::filesystem::exists(m.dir / "L007.LEV"));
}

// Many games in one run, through the spine's own routines and with the title and the game-over
// screen passed over: the deepest stack seen in the last game is that of the first.
TEST(Flow, ManyGamesInOneRunDoNotGrowTheStack)
{
    PlayMachine m;
    Game& g = m.g();
    constexpr int Games = 40;
    int game = 0;
    // One slot for each game, starting at the highest address so that the first sample replaces
    // it. The stack grows downwards, so the smallest address is the deepest point.
    std::vector<uintptr_t> deepest(Games + 1, UINTPTR_MAX);
    m.host.frameLimit = 2'000'000;
    m.host.onRetrace = [&](Pc& pc, uint64_t frame) {
        // The address of a local variable stands for the current stack depth. The hook is called
        // from inside whatever routine is waiting, so it sees that routine's depth.
        volatile char here = 0;
        deepest[size_t(std::min(game, Games))] =
            std::min(deepest[size_t(std::min(game, Games))], uintptr_t(&here));
        if (frame % 4 == 0)
            pc.Keys().Push('x', 0x2D); // lives go one after the other
    };
    m.pc.Keys().Push(' ', 0x39);
    Screen s = StartUp(g);
    // Each call returns the next screen to this loop instead of calling it, which is what keeps
    // the stack level. Were a routine to enter the next screen itself, every game would add
    // frames.
    while (s != Screen::End && game < Games) {
        if (s == Screen::Title)
            s = Screen::EnterLevel; // the title's start choice
        else if (s == Screen::GameOver)
            s = Screen::NewGame, ++game;
        else
            s = blx::Run(g, s);
    }
    ASSERT_EQ(game, Games);
    // The comparison is with game 1, since slot 0 also covers StartUp and its own depth. Index
    // Games - 1 is the last game played to its end.
    EXPECT_EQ(deepest[Games - 1], deepest[1]);
    EXPECT_EQ(deepest[2], deepest[1]);
}

TEST(Flow, RunHandsEachScreenToItsRoutine)
{
    PlayMachine m;
    Game& g = m.g();
    // Queued for StartUp further down. The two calls before it must not take the key, or StartUp
    // would go on waiting.
    m.pc.Keys().Push(' ', 0x39);
    // End hands back End, and Continue leads to End as well, so a loop that runs until End is sure
    // to stop on either.
    ASSERT_EQ(blx::Run(g, Screen::End), Screen::End);
    ASSERT_EQ(blx::Run(g, Screen::Continue), Screen::End);
    ASSERT_EQ(StartUp(g), Screen::NewGame);
    EXPECT_EQ(blx::Run(g, Screen::NewGame), Screen::Title);
    EXPECT_EQ(g.Lives, 3);
    EXPECT_EQ(blx::Run(g, Screen::EnterLevel), Screen::StartLevel);
    EXPECT_EQ(blx::Run(g, Screen::StartLevel), Screen::Play);
    // NewGame gave three lives and each X costs one, so exactly three keys bring play to GameOver.
    m.Key('X'), m.Key('X'), m.Key('X');
    EXPECT_EQ(blx::Run(g, Screen::Play), Screen::GameOver);
}

} // namespace
} // namespace blx
