// The frame loop: a frame erases all it draws, the keys of play and their modes, the score and level
// display, the score colour, the bonus-ball threshold, the end of a level, and colour cycling.
#include "PlayKit.h"

namespace blx {
namespace {

using test::PlayMachine;

// The screen below the score row.
std::vector<uint8_t> Board(const Pc& pc)
{
    // Skips 8 rows of 320 bytes, since the score text there changes from frame to frame. The
    // result is a copy, so later drawing does not alter a board taken earlier.
    return std::vector<uint8_t>(pc.VideoMemory() + 8 * 320, pc.VideoMemory() + 64000);
}

// Reports only the first wrong pixel and returns; a shifted board would otherwise give thousands
// of failures. ADD_FAILURE does not stop the test, so later frames are still compared.
void ExpectSameBoard(const std::vector<uint8_t>& want, const Pc& pc, int frame)
{
    const auto now = Board(pc);
    for (size_t k = 0; k < want.size(); ++k)
        if (now[k] != want[k]) {
            // The index counts from row 8, so k = 325 is reported as pixel 5,9.
            ADD_FAILURE() << "frame " << frame << ": pixel " << k % 320 << "," << 8 + k / 320 << " is "
                          << int(now[k]) << ", the board has " << int(want[k]);
            return;
        }
}

TEST(PlayFrame, ErasesEverythingItDrawsAndLeavesNoTrace)
{
    // The bricks lie at y 20, out of reach: the highest ball starts at 120 and climbs 2 a frame,
    // which brings it to 70 after 25 frames.
    PlayMachine m({{100, 20}, {140, 20}});
    m.Start();
    Game& g = m.g();
    // Taken before any ball or item is placed, so it holds just the background and the bricks.
    const auto board = Board(m.pc);
    test::PutThreeBallsAndFallingItems(g);
    g.NextBonusBallScore = 5000;
    m.Mouse(120, 100);
    for (int frame = 1; frame <= 25; ++frame) {
        ASSERT_EQ(m.Frames(1), Screen::Continue);
        // A lost ball would no longer be drawn, and the comparison would pass without testing its
        // erase.
        ASSERT_EQ(g.BallActive[1] + g.BallActive[2] + g.BallActive[3], 3);
        ExpectSameBoard(board, m.pc, frame);
    }
    // The same holds for the falling items: all three must still be under way after the last
    // frame.
    EXPECT_EQ(g.CapsuleFalling, 1);
    EXPECT_EQ(g.FallingToken, 3);
    EXPECT_EQ(g.BonusBallFalling, 1);
}

TEST(PlayFrame, OneFramePerRetrace)
{
    PlayMachine m;
    m.Start();
    const uint64_t start = m.pc.FrameCount();
    ASSERT_EQ(m.Frames(100), Screen::Continue);
    EXPECT_EQ(m.pc.FrameCount() - start, 100u);
}

TEST(PlayFrame, TheScoreOver24000GoesBackToZeroAndItsOldDigitsStay)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.Score = 24001;
    // Kept above the score, so that no bonus ball starts and its flash does not disturb the frame.
    g.NextBonusBallScore = 25000;
    // Mark the cells of columns 8 and 9 of the top row: the new score "0" covers only the first.
    for (int y = 0; y < 8; ++y)
        for (int x = 56; x < 72; ++x)
            m.pc.VideoMemory()[y * 320 + x] = 99;
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.Score, 0);
    EXPECT_EQ(g.FrameLoop.ScoreText, "0");
    EXPECT_EQ(g.FrameLoop.LevelText, "1");
    EXPECT_NE(m.Pixel(56, 0), 99);
    // Only the cell under the new "0" is drawn over; the next one is not blanked and keeps its
    // mark.
    EXPECT_EQ(m.Pixel(64, 0), 99);
    // The threshold does not fall back with the score.
    EXPECT_EQ(g.NextBonusBallScore, 25000);
    g.Score = 24000; // exactly 24000 stays
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.Score, 24000);
}

TEST(PlayFrame, TheScoreColourSwingsBetween16And41)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    std::vector<int> seen;
    for (int frame = 0; frame < 52; ++frame) {
        ASSERT_EQ(m.Frames(1), Screen::Continue);
        seen.push_back(g.ScoreColour);
    }
    // StartLevel leaves the colour at 17, so the first frame gives 18. The way up has 24 values,
    // the way down 25 and the second rise 3, which makes the 52 frames; each turning point appears
    // once.
    std::vector<int> want;
    for (int c = 18; c <= 41; ++c)
        want.push_back(c);
    for (int c = 40; c >= 16; --c)
        want.push_back(c);
    want.push_back(17), want.push_back(18), want.push_back(19);
    EXPECT_EQ(seen, want);
    EXPECT_EQ(g.CurrentColour, g.ScoreColour);
}

TEST(PlayFrame, TheBonusBallFallsAtEachThresholdAfterAWhiteFlash)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    // Exactly on the first threshold, which already counts as reached. The threshold then moves on
    // by 5000, and 9999 below is one point short of it.
    g.Score = 5000;
    const uint64_t frames = m.pc.FrameCount();
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.NextBonusBallScore, 10000);
    EXPECT_EQ(g.BonusBallFalling, 1);
    EXPECT_EQ(g.BonusBallY, 13);                // from 11, moved once
    EXPECT_GE(m.pc.FrameCount() - frames, 17u); // the fade back from white stood play still
    g.Score = 9999;
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.NextBonusBallScore, 10000);
}

TEST(PlayFrame, TheLeftButtonLaunchesTheBallLeftInANewGame)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.MouseX = 100; // placed from the left edge, the ball would bounce off the wall at once
    m.Mouse(100, 100);
    // While stuck, the ball is placed anew each frame and then moved one step: 100 + 19 = 119 less
    // 2 is 117, and 175 less 2 is 173. Three frames therefore give the same place as one.
    ASSERT_EQ(m.Frames(3), Screen::Continue);
    EXPECT_EQ(g.BallStuck[1], 1);
    EXPECT_EQ(g.BallX[1], 100 + 19 - 2);
    EXPECT_EQ(g.BallY[1], 173);
    m.Mouse(100, 100, 1);
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    m.Mouse(100, 100, 0);
    // The frame with the button down still leaves the ball at 117,173; this one moves it freely to
    // 115,171.
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.BallStuck[1], 0);
    EXPECT_EQ(g.BallX[1], 100 + 19 - 4); // flying on from where it was placed
    EXPECT_EQ(g.BallY[1], 171);
}

TEST(PlayFrame, ClearingTheBricksEndsTheLevelInTheNextFrame)
{
    // The second brick is unbreakable, so SetLevel counts one brick to clear. The file for level 2
    // must exist because StartLevel loads it below.
    PlayMachine m({{100, 50}, {150, 50, 3, 1}});
    m.SetLevel(2, {{60, 60}});
    m.Start();
    Game& g = m.g();
    g.BallStuck = {};
    // The ball starts below the brick, which covers 100 to 119 by 50 to 59, and climbs into it at
    // 2 pixels a frame.
    g.BallX[1] = 108, g.BallY[1] = 64, g.BallUp[1] = 1, g.BallLeft[1] = 0;
    m.Mouse(21, 0);
    Screen s = Screen::Continue;
    int frames = 0;
    // The limit of 10 frames ends the loop even if the brick is never hit.
    while (s == Screen::Continue && frames < 10) {
        s = m.Frames(1);
        ++frames;
        // The frame that takes the last brick still returns Continue; the level ends in the one
        // after it, when the count is back at 0.
        if (g.BrickGone[1] == 1 && s == Screen::Continue) {
            EXPECT_EQ(g.BricksCleared, 1);
        }
    }
    EXPECT_EQ(s, Screen::StartLevel);
    EXPECT_EQ(g.Level, 2);
    EXPECT_EQ(g.BricksCleared, 0);
    EXPECT_EQ(StartLevel(g), Screen::Play);
    EXPECT_EQ(g.LevelFileName, "L002.LEV");
    EXPECT_EQ(g.BrickX[1], 60);
}

TEST(PlayFrame, ALevelThatCountsMoreBricksThanItHasNeverEnds)
{
    PlayMachine m({{100, 50}}, 2);
    m.Start();
    Game& g = m.g();
    // One brick cleared against a count of two: the end of the level depends on the counters, not
    // on what is left on the board.
    g.BrickGone[1] = 1, g.BricksCleared = 1;
    EXPECT_EQ(m.Frames(5), Screen::Continue);
    g.BricksToClear = 0, g.BricksCleared = 0; // a count of 0 ends the level at once
    EXPECT_EQ(m.Frames(1), Screen::StartLevel);
}

// Mode 1 fills the lives up to 9 before the key is handled, so 'x' leaves 8 there and 2 in mode 0.
// '-' on level 1 does nothing, as there is no level below it.
TEST(Keys, WorkInTheirModesOneAFrameInAnyCase)
{
    const struct
    {
        char key;
        int playMode;
        int level;
        Screen screen;
        int wantLevel, wantLives, wantBonusBall, wantFloor;
    } cases[] = {
        {'D', 1, 5, Screen::Continue, 5, 9, 1, 0},   {'d', 1, 5, Screen::Continue, 5, 9, 1, 0},
        {'D', 0, 5, Screen::Continue, 5, 3, 0, 0},   {'+', 1, 5, Screen::StartLevel, 6, 9, 0, 0},
        {'+', 0, 5, Screen::Continue, 5, 3, 0, 0},   {'-', 1, 5, Screen::StartLevel, 4, 9, 0, 0},
        {'-', 1, 2, Screen::StartLevel, 1, 9, 0, 0}, {'-', 1, 1, Screen::Continue, 1, 9, 0, 0},
        {'-', 0, 5, Screen::Continue, 5, 3, 0, 0},   {'X', 0, 5, Screen::Continue, 5, 2, 0, 0},
        {'x', 1, 5, Screen::Continue, 5, 8, 0, 0},   {'L', 1, 5, Screen::Continue, 5, 9, 0, 1},
        {'l', 0, 5, Screen::Continue, 5, 3, 0, 0},   {'Q', 0, 5, Screen::Continue, 5, 3, 0, 0},
    };
    for (const auto& c : cases) {
        PlayMachine m;
        m.Start();
        Game& g = m.g();
        // Set after Start, because NewGame puts the mode back to 0 and Start sets the level
        // itself.
        g.PlayMode = Int(c.playMode);
        g.Level = Int(c.level);
        m.Key(c.key);
        const auto what = std::string("key ") + c.key + " mode " + std::to_string(c.playMode);
        EXPECT_EQ(m.Frames(1), c.screen) << what;
        EXPECT_EQ(g.Level, c.wantLevel) << what;
        EXPECT_EQ(g.Lives, c.wantLives) << what;
        EXPECT_EQ(g.BonusBallFalling, c.wantBonusBall) << what;
        EXPECT_EQ(g.FloorOn, c.wantFloor) << what;
    }
}

TEST(Keys, XGivesUpEveryBallInPlayForOneLife)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.BallStuck = {};
    g.BallActive = {0, 1, 1, 1};
    g.BallX = {0, 60, 80, 100}, g.BallY = {0, 100, 110, 120};
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    m.Key('X');
    // The loss happens once for all three balls, and the per-life reset leaves ball 1 alone on the
    // paddle.
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.Lives, 2);
    EXPECT_EQ(g.BallActive[1] + g.BallActive[2] + g.BallActive[3], 1);
    EXPECT_EQ(g.BallStuck[1], 1);
    // The next frame starts at its first step with one ball on the paddle.
    m.Mouse(100, 100);
    ASSERT_EQ(m.Frames(2), Screen::Continue);
    EXPECT_EQ(g.BallX[1], 100 + 19 + 2); // after a lost life the ball leaves to the right
}

TEST(Keys, AreTakenOneAFrame)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    // Both keys wait in the queue together; each frame takes one, so the lives go from 3 to 2 to
    // 1.
    m.Key('X');
    m.Key('x');
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.Lives, 2);
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.Lives, 1);
    // An extended key matches nothing, even one whose scan code reads as a letter.
    m.pc.Keys().Push(0, 'X');
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    // The length is given because the text begins with a zero byte, which would otherwise end the
    // string at once.
    EXPECT_EQ(g.FrameLoop.KeyText, std::string("\0X", 2));
    EXPECT_EQ(g.Lives, 1);
    m.Key('X');
    EXPECT_EQ(m.Frames(1), Screen::GameOver);
}

TEST(Keys, PlusOnLevel100LeadsToTheEnding)
{
    PlayMachine m;
    // Written before Start, which loads the file of the level it is given.
    m.SetLevel(100, {{100, 50}});
    m.host.onRetrace = [&](Pc& pc, uint64_t) { pc.Mouse().SetButtons(1); }; // past the password box
    m.Start(100);
    Game& g = m.g();
    g.PlayMode = 1;
    m.Key('+');
    ASSERT_EQ(m.Frames(1), Screen::StartLevel);
    EXPECT_EQ(g.Level, 101); // StartLevel shows the ending instead of a level 101
}

TEST(Keys, GTogglesTheGreyPalette)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    // Start leaves play in mode 0, so this key, unlike '+' and 'D', needs no special mode.
    m.Key('g');
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.GreyMode, 1);
    m.Key('G');
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.GreyMode, 0);
}

TEST(PlayModes, PracticeKeepsNineLives)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.PlayMode = 1;
    g.Lives = 2;
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.Lives, 9);
}

TEST(PlayModes, ColourCyclingRewritesTheColourTableEveryFrame)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.PlayMode = 2;
    // Blue and green get different patterns, so a mix-up of the two shows in the DAC.
    for (int n = 0; n < 256; ++n) {
        g.PaletteBlue[n] = Int(n % 64);
        g.FadeGreen[n] = Int((n * 3) % 64);
    }
    std::vector<int> offsets;
    for (int frame = 0; frame < 64; ++frame) {
        ASSERT_EQ(m.Frames(1), Screen::Continue);
        offsets.push_back(g.FrameLoop.CycleOffset);
        const int off = g.FrameLoop.CycleOffset;
        for (const int n : {0, 5, 40, 255}) {
            const auto& dac = m.pc.Video().Dac()[size_t(n)];
            // Red is the blue entry less the offset and blue is the entry plus it, both wrapped to
            // 0..63. Entry 5 at offset 6 gives red 63 and blue 11, while green stays 15.
            ASSERT_EQ(dac[0], (n % 64 - off) & 63) << "entry " << n << " offset " << off;
            ASSERT_EQ(dac[1], (n * 3) % 64) << "entry " << n;
            ASSERT_EQ(dac[2], (n % 64 + off) & 63) << "entry " << n << " offset " << off;
        }
    }
    // The offset climbs to 30, falls to 1 and turns there without touching 0: 30 + 29 + 5 values
    // for the 64 frames.
    std::vector<int> want;
    for (int k = 1; k <= 30; ++k)
        want.push_back(k);
    for (int k = 29; k >= 1; --k)
        want.push_back(k);
    for (int k = 2; k <= 6; ++k)
        want.push_back(k);
    EXPECT_EQ(offsets, want);
}

TEST(PlayModes, NoCyclingOutsideItsMode)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    // A new game starts in mode 0, where the offset must not move.
    ASSERT_EQ(m.Frames(3), Screen::Continue);
    EXPECT_EQ(g.FrameLoop.CycleOffset, 0);
}

} // namespace
} // namespace blx
