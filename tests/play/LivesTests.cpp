// Lives and level advance: the reset lists of a new game, a new level and a lost life, the two ways
// into the game-over screen, the lost-life sound and the life icons.
#include "PlayKit.h"

#include <functional>
#include <map>

namespace blx {
namespace {

using test::PlayMachine;

// Every integer a reset list can touch, by name.
std::vector<std::pair<std::string, Int*>> Variables(Game& g)
{
    // ExpectResets numbers the entries from 7 on in this order, so Score gets 7 and PlayMode 10.
    // The pointers lead into the caller's Game, which must outlive the list. A variable left out
    // here is neither marked nor checked.
    std::vector<std::pair<std::string, Int*>> v = {
        {"Score", &g.Score},
        {"Lives", &g.Lives},
        {"Level", &g.Level},
        {"PlayMode", &g.PlayMode},
        {"SoundMode", &g.SoundMode},
        {"NextBonusBallScore", &g.NextBonusBallScore},
        {"BallSpeed", &g.BallSpeed},
        {"SlowTimer", &g.SlowTimer},
        {"BricksCleared", &g.BricksCleared},
        {"BricksToClear", &g.BricksToClear},
        {"PaddleDelta", &g.PaddleDelta},
        {"ReverseControls", &g.ReverseControls},
        {"CatchMode", &g.CatchMode},
        {"CatchTimer", &g.CatchTimer},
        {"FloorOn", &g.FloorOn},
        {"FloorTimer", &g.FloorTimer},
        {"CapsuleFalling", &g.CapsuleFalling},
        {"CapsuleType", &g.CapsuleType},
        {"CapsuleChosen", &g.CapsuleChosen},
        {"FallingToken", &g.FallingToken},
        {"BonusBallFalling", &g.BonusBallFalling},
        {"BonusBallY", &g.BonusBallY},
        {"HighScoresFromPlay", &g.HighScoresFromPlay},
        {"OptionsRequest", &g.OptionsRequest},
    };
    // Balls count from 1, and the bracketed number is part of the name: the keys of a reset list
    // must spell it the same way, as in "BallLeft(1)".
    for (int i = 1; i <= 3; ++i) {
        const auto n = "(" + std::to_string(i) + ")";
        v.push_back({"BallActive" + n, &g.BallActive[i]});
        v.push_back({"BallStuck" + n, &g.BallStuck[i]});
        v.push_back({"BallOffset" + n, &g.BallOffset[i]});
        v.push_back({"BallLeft" + n, &g.BallLeft[i]});
        v.push_back({"BallUp" + n, &g.BallUp[i]});
        v.push_back({"BallBoost" + n, &g.BallBoost[i]});
    }
    for (int i = 1; i <= LevelBricks; ++i)
        v.push_back({"BrickGone(" + std::to_string(i) + ")", &g.BrickGone[i]});
    return v;
}

// Sets every variable to a value no reset gives, runs `event`, and checks that exactly the listed
// variables changed, to the listed values.
void ExpectResets(Game& g, const std::function<void()>& event, const std::map<std::string, int>& resets)
{
    // One list serves both passes, so a variable has the same place, and with it the same mark,
    // before and after the event.
    auto vars = Variables(g);
    int marker = 7;
    // Marks start at 7, above the small values 0 to 6 that the reset lists expect, so a reset to
    // one of those shows up as a change.
    for (auto& [name, p] : vars)
        *p = Int(marker++);
    // These two replace their marks because the events count from them: a lost life must give 4
    // and a level advance 6.
    g.Lives = 5; // a life left
    g.Level = 5;
    g.TokensHeld = {0, 1, 1, 1, 1, 0};
    event();
    // The second pass counts from 7 again to work out each mark anew instead of storing it.
    marker = 7;
    for (auto& [name, p] : vars) {
        const int before = name == "Lives" ? 5 : name == "Level" ? 5 : marker;
        // The marker also steps past Lives and Level, whose marks were replaced; otherwise the
        // variables after them would be compared with the wrong number.
        ++marker;
        // A key that matches no name in Variables is never looked up, and the variable it was
        // meant for is then held to its old mark.
        const auto r = resets.find(name);
        if (r != resets.end()) {
            EXPECT_EQ(*p, r->second) << name;
        } else {
            EXPECT_EQ(*p, before) << name << " changed";
        }
    }
}

// Adds "back to 0" for every brick to a reset list. The map comes in by value, so the caller's
// list stays as it was.
std::map<std::string, int> WithBricks(std::map<std::string, int> m)
{
    for (int i = 1; i <= LevelBricks; ++i)
        m["BrickGone(" + std::to_string(i) + ")"] = 0;
    return m;
}

// Balls 2 and 3 are not in this list, so a new game must leave their marks alone. Ball 1 is set to
// go left here, while a level advance and a lost life set it to go right.
TEST(Resets, NewGame)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    ExpectResets(
        g, [&] { EXPECT_EQ(NewGame(g), Screen::Title); },
        WithBricks({{"PlayMode", 0},
                    {"Score", 0},
                    {"Lives", 3},
                    {"Level", 1},
                    {"NextBonusBallScore", 5000},
                    {"BallSpeed", 2},
                    {"BallLeft(1)", 1},
                    {"BallUp(1)", 1},
                    {"BallStuck(1)", 1},
                    {"BallActive(1)", 1}}));
    // TokensHeld is not among the variables, so it is checked by hand: ExpectResets put 1 in
    // places 1 to 4 and 5, and a new game must clear them.
    for (int t = 1; t <= 5; ++t)
        EXPECT_EQ(g.TokensHeld[t], 0.0f);
    EXPECT_EQ(m.pc.VideoMode(), 0x13);
}

// What is missing from the list matters as much: score, lives, catch mode, the floor and their
// timers carry over into the next level.
TEST(Resets, AdvanceLevel)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    ExpectResets(
        g, [&] { EXPECT_EQ(AdvanceLevel(g), Screen::StartLevel); },
        WithBricks({{"BallUp(1)", 1},
                    {"BallLeft(1)", 0},
                    {"BallBoost(1)", 0},
                    {"BallStuck(1)", 1},
                    {"BallActive(1)", 1},
                    {"BallActive(2)", 0},
                    {"BallActive(3)", 0},
                    {"BallSpeed", 2},
                    {"PaddleDelta", 0},
                    {"CapsuleFalling", 0},
                    {"ReverseControls", 0},
                    {"BricksCleared", 0},
                    {"BonusBallY", 0},
                    {"BonusBallFalling", 0},
                    {"FallingToken", 0},
                    {"Level", 6}}));
    EXPECT_EQ(g.TokensHeld[2], 1.0f);
}

// Unlike the two tests above, this list has no bricks and no BricksCleared: the board stays as far
// cleared as it was.
TEST(Resets, LoseLifeWithALifeLeft)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    ExpectResets(g,
                 [&] {
                     // Ball places and the pointer are not in Variables, so setting them inside
                     // the event does not count as a change.
                     g.BallX = {0, 60, 70, 80}, g.BallY = {0, 60, 70, 80};
                     g.MouseX = 100;
                     EXPECT_EQ(LoseLife(g), Screen::Continue);
                 },
                 {{"Lives", 4},
                  {"PaddleDelta", 0},
                  {"BallBoost(1)", 0},
                  {"ReverseControls", 0},
                  {"BonusBallY", 0},
                  {"BonusBallFalling", 0},
                  {"FallingToken", 0},
                  {"CapsuleFalling", 0},
                  {"BallSpeed", 2},
                  {"BallUp(1)", 1},
                  {"BallLeft(1)", 0},
                  {"BallActive(1)", 1},
                  {"BallStuck(1)", 1},
                  {"BallActive(2)", 0},
                  {"BallActive(3)", 0}});
    EXPECT_EQ(g.TokensHeld[2], 1.0f);
}

TEST(Resets, StartLevelTakesTheLevelAndResetsTheScoreColour)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    m.SetLevel(5, {{100, 50}});
    // The score colour starts at 17 and moves one step a frame, so five frames bring it to 22 and
    // the return to 17 can be seen.
    ASSERT_EQ(m.Frames(5), Screen::Continue);
    EXPECT_NE(g.ScoreColour, 17);
    // ExpectResets has set Level to 5, which selects the file written above; its single breakable
    // brick gives the count of 1.
    ExpectResets(g, [&] { EXPECT_EQ(StartLevel(g), Screen::Play); },
                 {{"Level", 5}, {"BricksToClear", 1}, {"BallOffset(1)", 19}});
    EXPECT_EQ(g.ScoreColour, 17);
    EXPECT_EQ(g.ScoreColourStep, 1);
    EXPECT_EQ(g.BrickSet, 1);
    EXPECT_EQ(g.LevelFileName, "L005.LEV");
}

TEST(LoseLife, TheLastLifeSoundsFadesOutAndEndsTheGameWithoutRedrawingTheLives)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.SoundMode = 2;
    g.Lives = 1;
    g.BallStuck = {};
    // With no ball in play, the next frame takes a life, here the last one.
    g.BallActive = {};
    g.CapsuleFalling = 1, g.FallingToken = 3, g.ReverseControls = 1;
    g.PaletteRed.fill(40), g.PaletteGreen.fill(40), g.PaletteBlue.fill(40);
    // Start-up may have played tones already, so only those after this count belong to the lost
    // life.
    const auto tones = m.pc.Sound().Played().size();
    EXPECT_EQ(m.Frames(1), Screen::GameOver);
    EXPECT_EQ(g.Lives, 0);
    const auto& played = m.pc.Sound().Played();
    // This must stop the test on failure, since the loop below indexes 20 tones past the old
    // count. They fall from 1000 Hz in steps of 20 to 620 Hz.
    ASSERT_EQ(played.size(), tones + 20);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(played[tones + size_t(k)].hz, 1000 - 20 * k);
        EXPECT_NEAR(double(played[tones + size_t(k)].durationNs), 0.2 * Speaker::TickNs, 1e3);
    }
    // Pixel reads the colour number in video memory, which a fade to black in the DAC does not
    // alter.
    EXPECT_EQ(m.Pixel(220, 100), test::BallColour(1)); // the icons of the last life still stand
    for (const auto& rgb : m.pc.Video().Dac())
        ASSERT_EQ(rgb, (Vga::Rgb{0, 0, 0}));
    // Play ended before the per-life reset.
    EXPECT_EQ(g.CapsuleFalling, 1);
    EXPECT_EQ(g.FallingToken, 3);
    EXPECT_EQ(g.ReverseControls, 1);
}

TEST(LoseLife, IsSilentWithTheSoundOff)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.BallStuck = {};
    g.BallActive = {};
    const auto tones = m.pc.Sound().Played().size();
    // Three lives become two: the icon at 230 is the second and stays, and the third, at 240,
    // gives way to the background.
    EXPECT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.Lives, 2);
    EXPECT_EQ(m.pc.Sound().Played().size(), tones);
    EXPECT_EQ(m.Pixel(230, 100), test::BallColour(1));
    EXPECT_EQ(m.Pixel(240, 100), test::BackgroundColour(240, 100));
}

TEST(DrawLives, EndsTheGameWithNoLifeLeftAtOnce)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.SoundMode = 2;
    g.Lives = 1;
    g.MouseX = 100;
    const auto tones = m.pc.Sound().Played().size();
    const uint64_t frames = m.pc.FrameCount();
    // The capsule that takes the last life.
    g.CapsuleFalling = 1, g.CapsuleType = 3, g.CapsuleChosen = 1, g.CapsuleX = 110, g.CapsuleY = 174;
    // UpdateCapsule is called directly, not through PlayFrame, so no frame of the loop itself can
    // add to the frame count compared below.
    EXPECT_EQ(UpdateCapsule(g), Screen::GameOver);
    EXPECT_EQ(g.Lives, 0);
    EXPECT_EQ(m.pc.Sound().Played().size(), tones); // no lost-life sound
    EXPECT_EQ(m.pc.FrameCount(), frames);           // and no fade out
    // A count below zero ends the game just as zero does.
    g.Lives = -3;
    EXPECT_EQ(DrawLives(g), Screen::GameOver);
}

TEST(DrawLives, ShowsAtMostNineIcons)
{
    const struct
    {
        int lives, shown;
    } cases[] = {{1, 1}, {5, 5}, {9, 9}, {10, 9}, {300, 9}};
    for (const auto& c : cases) {
        // A new machine for each case keeps icons of an earlier count off the board.
        PlayMachine m;
        m.Start();
        Game& g = m.g();
        g.Lives = Int(c.lives);
        ASSERT_EQ(DrawLives(g), Screen::Continue);
        // The limit is written back to the variable, not just applied to the drawing: 300 lives
        // become 9.
        EXPECT_EQ(g.Lives, std::min(c.lives, 9));
        for (int k = 1; k <= 10; ++k) {
            const int x = 220 + 10 * (k - 1);
            // An icon is 5 by 5 pixels from (x, 100), so this is its bottom right corner and row
            // 105 lies just below it. Place 10 starts at x 310 and must stay background in every
            // case.
            EXPECT_EQ(m.Pixel(x + 4, 104),
                      k <= c.shown ? test::BallColour(1) : test::BackgroundColour(x + 4, 104))
                << c.lives << " lives, place " << k;
            EXPECT_EQ(m.Pixel(x + 4, 105), test::BackgroundColour(x + 4, 105));
        }
    }
}

} // namespace
} // namespace blx
