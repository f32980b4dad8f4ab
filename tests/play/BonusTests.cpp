// Bonus items and timed effects: the catch windows of capsules, tokens and the bonus ball, the
// capsule effects, the token prize, the floor and catch-mode timers with their 16-bit wraps.
#include "PlayKit.h"

#include <functional>

namespace blx {
namespace {

using test::PlayMachine;

// Drives capsules, tokens, the bonus ball and the timed effects through the game's own update
// functions, and checks state and pixels afterwards. A typical test writes the Game fields
// directly, draws the object where it is to start, calls one update and compares. Drawing comes
// first because the checks also look for the background where the object was. BonusMachine starts
// a level and frees the balls from the paddle; the last two tests run whole frames on a plain
// PlayMachine instead. Many case tables pair the last position that counts with the first that
// does not.
struct BonusMachine : PlayMachine
{
    BonusMachine() : PlayMachine({{100, 30}, {130, 30}})
    {
        Start();
        g().BallStuck = {};
    }
    // A capsule of `type` falling at (x, y), drawn over its saved background.
    void Capsule(int type, int x, int y)
    {
        // The local g hides the member function of the same name, even within its own initialiser,
        // so this-> is needed.
        Game& g = this->g();
        // CapsuleChosen = 1 keeps the given type; at 0, with no type set, UpdateCapsule draws a
        // random one.
        g.CapsuleFalling = 1, g.CapsuleType = Int(type), g.CapsuleChosen = 1;
        g.CapsuleX = Int(x), g.CapsuleY = Int(y);
        // The background must be saved before the capsule is drawn, or the capsule itself would be
        // saved with it. Both corners count: x..x+19 by y..y+9 is 20 by 10 pixels.
        CaptureSprite(g, x, y, x + 19, y + 9, g.ObjectSprites, 5);
        PutSprite(g, x, y, g.CapsuleSprites, type, DrawMode::Opaque);
    }
};

TEST(Capsule, IsCaughtWhereItsLeftEdgeMeetsThePaddleAtRows172To176)
{
    // With the paddle at 100, the left edge counts from 91 to 139. The row is the one before the
    // move: a capsule at 171 is missed although the same update takes it to 174.
    const struct
    {
        int x, y;
        bool caught;
    } cases[] = {
        {91, 174, true},  {90, 174, false},  {139, 174, true},  {140, 174, false}, {115, 172, true},
        {115, 176, true}, {115, 171, false}, {115, 177, false}, {100, 173, true},
    };
    for (const auto& c : cases) {
        BonusMachine m;
        Game& g = m.g();
        g.MouseX = 100;
        // Type 8 is worth 100 points and leaves speed, lives and level alone, so the score by
        // itself tells a catch from a miss.
        m.Capsule(8, c.x, c.y);
        ASSERT_EQ(UpdateCapsule(g), Screen::Continue);
        const auto at = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(g.Score, c.caught ? 100 : 0) << at;
        if (c.caught) {
            EXPECT_EQ(g.CapsuleFalling + g.CapsuleType + g.CapsuleChosen, 0) << at;
            EXPECT_EQ(m.Pixel(c.x + 5, c.y + 5), test::BackgroundColour(c.x + 5, c.y + 5))
                << at; // not drawn again
        } else {
            // A capsule that is not caught falls three rows per update.
            EXPECT_EQ(g.CapsuleY, c.y + 3) << at;
            EXPECT_EQ(m.Pixel(c.x, c.y + 3), test::CapsuleColour(8, 1)) << at;
        }
    }
}

TEST(Capsule, EachTypeHasItsEffect)
{
    // The first five numbers are the state before the catch, the rest what is expected after it.
    // Speed stops at 1 and 4, and a catch that can change nothing also leaves reversed controls
    // on, as with type 5 at 10 lives. Otherwise a catch ends the reversal, while type 7 toggles
    // it: 0 becomes 1, but both 1 and 2 become 0. Type 6 skips a level, so 99 leads to 101.
    const struct
    {
        int type, speed, lives, level, reverse;
        Screen screen;
        int wantSpeed, wantLives, wantLevel, wantScore, wantReverse, wantSlow;
    } cases[] = {
        {1, 2, 3, 5, 1, Screen::Continue, 1, 3, 5, 0, 0, 800},
        {1, 1, 3, 5, 1, Screen::Continue, 1, 3, 5, 0, 1, 50}, // speed 1: nothing at all
        {2, 2, 3, 5, 1, Screen::Continue, 3, 3, 5, 0, 0, 50},
        {2, 4, 3, 5, 1, Screen::Continue, 4, 3, 5, 0, 1, 50},
        {3, 2, 3, 5, 1, Screen::Continue, 2, 2, 5, 0, 0, 50},
        {3, 2, 1, 5, 1, Screen::GameOver, 2, 0, 5, 0, 0, 50},
        {4, 3, 3, 5, 1, Screen::StartLevel, 2, 3, 6, 0, 0, 50},
        {5, 2, 3, 5, 1, Screen::Continue, 2, 4, 5, 0, 0, 50},
        {5, 2, 9, 5, 1, Screen::Continue, 2, 9, 5, 0, 0, 50}, // 10 is cut back to 9
        {5, 2, 10, 5, 1, Screen::Continue, 2, 10, 5, 0, 1, 50},
        {6, 2, 3, 5, 1, Screen::StartLevel, 2, 3, 7, 0, 0, 50},
        {6, 2, 3, 99, 1, Screen::StartLevel, 2, 3, 101, 0, 0, 50},
        {7, 2, 3, 5, 0, Screen::Continue, 2, 3, 5, 0, 1, 50},
        {7, 2, 3, 5, 1, Screen::Continue, 2, 3, 5, 0, 0, 50},
        {7, 2, 3, 5, 2, Screen::Continue, 2, 3, 5, 0, 0, 50},
        {8, 2, 3, 5, 1, Screen::Continue, 2, 3, 5, 100, 0, 50},
        {9, 2, 3, 5, 1, Screen::Continue, 2, 3, 5, 80, 0, 50},
    };
    for (const auto& c : cases) {
        BonusMachine m;
        Game& g = m.g();
        g.BallSpeed = Int(c.speed), g.Lives = Int(c.lives), g.Level = Int(c.level);
        // A start value of 50 shows whether the timer was touched: only type 1 at speed 2 replaces
        // it, with 800.
        g.ReverseControls = Int(c.reverse), g.SlowTimer = 50;
        g.MouseX = 100;
        // Column 110 and row 174 lie inside the catch window for a paddle at 100, so each case is
        // caught at once.
        m.Capsule(c.type, 110, 174);
        // Counted just before the update, so that sounds from starting the level do not matter.
        const size_t tones = m.pc.Sound().Played().size();
        g.SoundMode = 2;
        EXPECT_EQ(UpdateCapsule(g), c.screen) << "type " << c.type;
        EXPECT_EQ(g.BallSpeed, c.wantSpeed) << "type " << c.type;
        EXPECT_EQ(g.Lives, c.wantLives) << "type " << c.type;
        EXPECT_EQ(g.Level, c.wantLevel) << "type " << c.type;
        EXPECT_EQ(g.Score, c.wantScore) << "type " << c.type;
        EXPECT_EQ(g.ReverseControls, c.wantReverse) << "type " << c.type;
        EXPECT_EQ(g.SlowTimer, c.wantSlow) << "type " << c.type;
        EXPECT_EQ(m.pc.Sound().Played().size(), tones) << "type " << c.type; // no lost-life sound
        if (c.screen != Screen::GameOver) {
            EXPECT_EQ(g.CapsuleFalling + g.CapsuleType + g.CapsuleChosen, 0) << "type " << c.type;
        }
    }
}

TEST(Capsule, TypeTenScoresARandomZeroTo149)
{
    BonusMachine m;
    Game& g = m.g();
    g.MouseX = 100;
    m.Capsule(10, 110, 174);
    // Set directly before the update, so that the capsule's score is the next draw.
    g.RandomState = 136; // the next draw of 150 is 149, the highest (a draw of 151 would give 150)
    ASSERT_EQ(UpdateCapsule(g), Screen::Continue);
    EXPECT_EQ(g.Score, 149);
}

TEST(Capsule, ChoosesItsTypeInItsFirstFrameUnlessAnEarlierChoiceSurvived)
{
    BonusMachine m;
    Game& g = m.g();
    // The paddle stands far to the left, away from the capsule at column 150.
    g.MouseX = 21;
    g.CapsuleFalling = 1, g.CapsuleType = 0, g.CapsuleChosen = 0, g.CapsuleX = 150, g.CapsuleY = 50;
    g.RandomState = 2; // the next draw of 10 is 7
    ASSERT_EQ(UpdateCapsule(g), Screen::Continue);
    // The type is the draw plus one: a draw of 10 yields 0..9, giving types 1 to 10, and here 7 +
    // 1 = 8.
    EXPECT_EQ(g.CapsuleType, 8);
    EXPECT_EQ(g.CapsuleChosen, 1);
    // The choice does not cost a frame: the capsule has already moved from row 50 to 53.
    EXPECT_EQ(m.Pixel(150, 53), test::CapsuleColour(8, 1));

    // A lost life cuts the fall short; the type and the choice stay for the next capsule.
    const Int type = g.CapsuleType;
    // With lives to spare, LoseLife returns Continue rather than ending the game.
    g.Lives = 3;
    ASSERT_EQ(LoseLife(g), Screen::Continue);
    EXPECT_EQ(g.CapsuleFalling, 0);
    // Type and CapsuleChosen are deliberately not set here: the values left over from the first
    // capsule are what is tested.
    g.CapsuleFalling = 1, g.CapsuleX = 60, g.CapsuleY = 60;
    ASSERT_EQ(UpdateCapsule(g), Screen::Continue);
    EXPECT_EQ(g.CapsuleType, type);
}

// Another screen's mouse read (the high-score view, the password box) can leave MouseX far right; the
// next frame places a ball riding on the paddle from it before the capsule is erased.
TEST(Capsule, IsErasedSafelyWhenPlayResumesWithThePointerFarRight)
{
    BonusMachine m;
    Game& g = m.g();
    m.Capsule(2, 150, 100);
    g.BallStuck[1] = 1, g.BallOffset[1] = 19;
    g.MouseX = 310;
    // The mouse itself also reports 310, so the 161 expected below is the frame's own limit, not a
    // new pointer position.
    m.Mouse(310, 100);
    EXPECT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.MouseX, 161);
    EXPECT_EQ(g.CapsuleY, 103);
}

TEST(Capsule, IsLostBelowRow187)
{
    BonusMachine m;
    Game& g = m.g();
    g.MouseX = 21;
    // 184 + 3 = 187 is the last row at which the capsule still falls; the update after that drops
    // it.
    m.Capsule(2, 150, 184);
    ASSERT_EQ(UpdateCapsule(g), Screen::Continue);
    EXPECT_EQ(g.CapsuleFalling, 1);
    EXPECT_EQ(g.CapsuleY, 187);
    // Puts the background back at row 187 before the last update, since this test calls the steps
    // of a frame by hand.
    EraseCapsule(g);
    ASSERT_EQ(UpdateCapsule(g), Screen::Continue);
    EXPECT_EQ(g.CapsuleFalling + g.CapsuleType + g.CapsuleChosen, 0);
    // Covers the capsule's 20 columns from its first row to the bottom of the screen, so leftovers
    // of either position would show.
    for (int y = 184; y < 200; ++y)
        for (int x = 150; x < 170; ++x)
            ASSERT_EQ(m.Pixel(x, y), test::BackgroundColour(x, y)) << x << "," << y;
}

TEST(Token, IsCaughtLyingWhollyOverThePaddleAtRows172To180)
{
    // With the paddle at 100, columns 100 to 126 count. The move of one row comes before the test:
    // starting at 171 is caught at 172, starting at 180 reaches 181 and is missed.
    const struct
    {
        int x, y; // before the move
        bool caught;
    } cases[] = {
        {100, 175, true}, {126, 175, true}, {99, 175, false},  {127, 175, false},
        {110, 171, true}, {110, 179, true}, {110, 170, false}, {110, 180, false},
    };
    for (const auto& c : cases) {
        BonusMachine m;
        Game& g = m.g();
        g.MouseX = 100;
        // FallingToken is the token's number plus one, with 0 for none: 4 is token 3, which is
        // held in TokensHeld[3].
        g.FallingToken = 4, g.TokenX = Int(c.x), g.TokenY = Int(c.y);
        DrawFallingToken(g);
        MoveFallingToken(g);
        const auto at = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(g.TokensHeld[3], c.caught ? 1.0f : 0.0f) << at;
        EXPECT_EQ(g.FallingToken, c.caught ? 0 : 4) << at;
        // The row advances even when the token is caught.
        EXPECT_EQ(g.TokenY, c.y + 1) << at;
        if (c.caught) {
            // Slots lie 13 rows apart from row 70, so token 3 has its slot at 70 + 13 * 2 = 96.
            EXPECT_EQ(m.Pixel(3, 70 + 13 * 2), test::TokenColour(3)) << at; // held in its slot
        }
    }
}

TEST(Token, IsMissedBelowRow188)
{
    BonusMachine m;
    Game& g = m.g();
    g.MouseX = 21;
    g.FallingToken = 2, g.TokenX = 150, g.TokenY = 188;
    DrawFallingToken(g);
    MoveFallingToken(g);
    EXPECT_EQ(g.FallingToken, 0);
    EXPECT_EQ(m.Pixel(150, 188), test::BackgroundColour(150, 188));
}

TEST(Token, TheFifthDifferentTokenGivesThePrize)
{
    // Each entry pairs a draw with a check of its own, because the prizes change different parts
    // of the game. Draws 2 and 3 both bring balls 2 and 3 into play.
    const struct
    {
        int r;
        std::function<void(Game&)> check;
    } prizes[] = {
        {0, [](Game& g) { EXPECT_EQ(g.FloorOn, 0); }}, // the floor was on: it goes off
        {1,
         [](Game& g) {
             EXPECT_EQ(g.CatchMode, 1);
             EXPECT_EQ(g.CatchTimer, 870);
         }},
        {2, [](Game& g) { EXPECT_EQ(g.BallActive[2] + g.BallActive[3], 2); }},
        {3, [](Game& g) { EXPECT_EQ(g.BallActive[2] + g.BallActive[3], 2); }},
    };
    for (const auto& p : prizes) {
        BonusMachine m;
        Game& g = m.g();
        // The floor is switched on first so that prize 0 has something visible to undo: its toggle
        // must turn the floor off.
        ToggleFloor(g);
        ASSERT_EQ(g.FloorOn, 1);
        g.MouseX = 100;
        g.BallX[1] = 60, g.BallY[1] = 60;
        // Index 0 is unused. Tokens 1, 2, 4 and 5 are held, and the falling 4 is token 3, the one
        // still needed.
        g.TokensHeld = {0, 1, 1, 0, 1, 1};
        g.FallingToken = 4, g.TokenX = 110, g.TokenY = 175;
        // States whose next draw of four is 0, 1, 2 and 3.
        constexpr uint64_t PrizeStates[4] = {3, 1, 10, 2};
        // Set last, so that the prize is the next number drawn.
        g.RandomState = PrizeStates[p.r];
        DrawFallingToken(g);
        MoveFallingToken(g);
        EXPECT_EQ(g.Score, 500) << "prize " << p.r;
        // The prize uses up the whole set: all five tokens are given back and their slots, from
        // row 70 to row 122, show the background.
        for (int t = 1; t <= 5; ++t) {
            EXPECT_EQ(g.TokensHeld[t], 0.0f) << "prize " << p.r;
            EXPECT_EQ(m.Pixel(3, 70 + 13 * (t - 1)), test::BackgroundColour(3, 70 + 13 * (t - 1)))
                << "prize " << p.r;
        }
        p.check(g);
    }
}

TEST(Token, ATokenAlreadyHeldChangesNothingButIsGone)
{
    BonusMachine m;
    Game& g = m.g();
    g.MouseX = 100;
    // Token 1 is held already, and a FallingToken of 2 is that same token. It disappears on the
    // paddle without adding points or a second copy.
    g.TokensHeld = {0, 1, 0, 0, 0, 0};
    g.FallingToken = 2, g.TokenX = 110, g.TokenY = 175;
    DrawFallingToken(g);
    MoveFallingToken(g);
    EXPECT_EQ(g.FallingToken, 0);
    EXPECT_EQ(g.TokensHeld[1], 1.0f);
    EXPECT_EQ(g.Score, 0);
}

TEST(BonusBall, IsCaughtWithThePaddleAt77To104)
{
    // Only the paddle's position varies, from 77 to 104. The start rows 174 to 180 become 176 to
    // 182 after the move of two rows.
    const struct
    {
        int paddle, y; // y before the move
        bool caught;
    } cases[] = {
        {77, 178, true}, {104, 178, true}, {76, 178, false}, {105, 178, false},
        {90, 174, true}, {90, 180, true},  {90, 173, false}, {90, 181, false},
    };
    for (const auto& c : cases) {
        BonusMachine m;
        Game& g = m.g();
        g.MouseX = Int(c.paddle);
        g.Lives = 3;
        g.BallX[1] = 60, g.BallY[1] = 60;
        g.BonusBallFalling = 1, g.BonusBallY = Int(c.y);
        DrawBonusBall(g);
        ASSERT_EQ(MoveBonusBall(g), Screen::Continue);
        const auto at = std::to_string(c.paddle) + " at " + std::to_string(c.y);
        EXPECT_EQ(g.Lives, c.caught ? 4 : 3) << at;
        EXPECT_EQ(g.BonusBallFalling, c.caught ? 0 : 1) << at;
        // A catch sets the row back to 0; otherwise the ball keeps falling by two rows per update.
        EXPECT_EQ(g.BonusBallY, c.caught ? 0 : c.y + 2) << at;
        EXPECT_EQ(g.CatchMode, c.caught ? 1 : 0) << at;
        EXPECT_EQ(g.CatchTimer, c.caught ? 870 : 0) << at;
        // Ball 1 alone is in play before; a catch adds balls 2 and 3 as well as the life and the
        // 870 frames of catch mode.
        EXPECT_EQ(g.BallActive[1] + g.BallActive[2] + g.BallActive[3], c.caught ? 3 : 1) << at;
        EXPECT_EQ(m.Pixel(105, c.y), test::BackgroundColour(105, c.y)) << at;
    }
}

TEST(BonusBall, IsMissedAt186)
{
    BonusMachine m;
    Game& g = m.g();
    g.MouseX = 21;
    // 184 + 2 = 186 is the row at which the ball is given up, and its fields return to 0.
    g.BonusBallFalling = 1, g.BonusBallY = 184;
    DrawBonusBall(g);
    ASSERT_EQ(MoveBonusBall(g), Screen::Continue);
    EXPECT_EQ(g.BonusBallFalling, 0);
    EXPECT_EQ(g.BonusBallY, 0);
}

TEST(Floor, ComesOnForItsFramesInTheScoreColourThenGoesOff)
{
    BonusMachine m;
    Game& g = m.g();
    ToggleFloor(g);
    EXPECT_EQ(g.FloorOn, 1);
    EXPECT_EQ(g.FloorTimer, 870);
    // Changed after the floor was switched on: UpdateFloor must draw in the colour that holds at
    // that moment.
    SetTextColour(g, 33);
    UpdateFloor(g);
    EXPECT_EQ(g.FloorTimer, 869);
    EXPECT_EQ(m.Pixel(21, 190), 33);
    // The floor spans columns 21 to 200 inclusive; 201 must stay background.
    EXPECT_EQ(m.Pixel(200, 190), 33);
    EXPECT_EQ(m.Pixel(201, 190), test::BackgroundColour(201, 190));
    // With the call above this makes 869 updates, so the floor is on for the last time; the 870th
    // switches it off and leaves the timer full again.
    for (int k = 0; k < 868; ++k)
        UpdateFloor(g);
    EXPECT_EQ(g.FloorOn, 1);
    UpdateFloor(g);
    EXPECT_EQ(g.FloorOn, 0);
    EXPECT_EQ(g.FloorTimer, 870);
    for (int x = 21; x <= 200; ++x)
        ASSERT_EQ(m.Pixel(x, 190), test::BackgroundColour(x, 190)) << x;
    UpdateFloor(g);
    EXPECT_EQ(g.FloorTimer, 870); // off, it does not count
}

TEST(CatchMode, TogglesWhenItsTimerReachesOneAndTheTimerWraps)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    // From 3, the first frame leaves 2 and the second leaves 1, where the mode flips. The third
    // reaches 0 without a further flip, so the switch belongs to 1 alone.
    g.CatchTimer = 3;
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.CatchMode, 0);
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.CatchTimer, 1);
    EXPECT_EQ(g.CatchMode, 1);
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.CatchTimer, 0);
    EXPECT_EQ(g.CatchMode, 1);
    // One less than -32768 does not fit in 16 bits and must come round to 32767. Both timers are
    // counted down by the same frame, so one frame checks both.
    g.CatchTimer = -32768;
    g.SlowTimer = -32768;
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.CatchTimer, 32767);
    EXPECT_EQ(g.SlowTimer, 32767);
}

TEST(SlowBall, SpeedTwoComesBackWhenTheTimerRunsOut)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.BallSpeed = 1;
    // Two frames are not enough to restore the speed; the third, which uses up the 3, is the one
    // that does.
    g.SlowTimer = 3;
    ASSERT_EQ(m.Frames(2), Screen::Continue);
    EXPECT_EQ(g.BallSpeed, 1);
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.BallSpeed, 2);
    g.BallSpeed = 3; // a faster ball is left alone
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.BallSpeed, 3);
}

} // namespace
} // namespace blx
