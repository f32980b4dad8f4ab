// The paddle and the balls: the clamp, the speed classes and the mirror; the walls, ceiling, floor and
// bottom; the paddle contact and catch mode; the spawn of lost balls; the erase that leaves no trace.
#include "PlayKit.h"
#include "programs/PointerRange.h"

namespace blx {
namespace {

using test::PlayMachine;

TEST(Paddle, ClampsClassifiesAndMirrors)
{
    const struct
    {
        int prev, pointer, reverse;
        int paddle, delta, speedClass;
    } cases[] = {
        {21, 0, 0, 21, 0, 0},      {21, 20, 0, 21, 0, 0},     {21, 21, 0, 21, 0, 0},
        {100, 160, 0, 160, 60, 2}, {100, 161, 0, 161, 61, 2}, {100, 319, 0, 161, 61, 2},
        {100, 105, 0, 105, 5, 0},  {100, 95, 0, 95, 5, 0},    {100, 106, 0, 106, 6, 1},
        {100, 112, 0, 112, 12, 1}, {100, 113, 0, 113, 13, 2}, {100, 87, 0, 87, 13, 2},
        {161, 21, 1, 161, 140, 2}, {161, 0, 1, 161, 140, 2},  {91, 91, 1, 91, 0, 0},
        {100, 100, 1, 82, 0, 0},
    };
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    for (const auto& c : cases) {
        g.MouseX = Int(c.prev);
        g.ReverseControls = Int(c.reverse);
        m.Mouse(c.pointer, 100);
        ReadPaddle(g);
        PaddleInput(g);
        EXPECT_EQ(g.PrevPaddleX, c.prev);
        EXPECT_EQ(g.MouseX, c.paddle) << "pointer " << c.pointer << " after " << c.prev;
        EXPECT_EQ(g.PaddleDelta, c.delta) << "pointer " << c.pointer << " after " << c.prev;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(g.PaddleSpeedClass[i], c.speedClass) << "pointer " << c.pointer << " after " << c.prev;
    }
}

TEST(Paddle, ErasePutsBackExactlyWhatDrawSaved)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    for (const int x : {21, 90, 161}) {
        g.MouseX = Int(x);
        DrawPaddle(g);
        EXPECT_EQ(m.Pixel(x, 180), test::PaddleColour(1));
        EXPECT_EQ(m.Pixel(x + 39, 184), test::PaddleColour(1));
        EXPECT_EQ(m.Pixel(x + 40, 184), test::BackgroundColour(x + 40, 184));
        ErasePaddle(g);
        for (int y = 180; y <= 186; ++y)
            for (int px = x; px <= x + 40; ++px)
                ASSERT_EQ(m.Pixel(px, y), test::BackgroundColour(px, y)) << px << "," << y;
    }
    // A pointer that another screen left far right is no paddle place: nothing to erase there.
    g.MouseX = 319;
    EXPECT_NO_THROW(ErasePaddle(g));
}

struct BallCase
{
    int x, y, left, up, speed, floor;
    int wantX, wantY, wantLeft, wantUp, wantActive;
};

TEST(Balls, StayWithinTheWallsCeilingAndFloor)
{
    const BallCase cases[] = {
        {100, 100, 0, 0, 2, 0, 102, 102, 0, 0, 1}, // a plain step down and right
        {100, 100, 1, 1, 3, 0, 97, 97, 1, 1, 1},
        {25, 100, 1, 0, 2, 0, 24, 102, 0, 0, 1}, // the left wall: set to 24 and turned right
        {24, 100, 1, 0, 4, 0, 24, 104, 0, 0, 1},
        {193, 100, 0, 0, 2, 0, 194, 102, 1, 0, 1}, // the right wall
        {26, 100, 1, 0, 2, 0, 24, 102, 1, 0, 1},   // landing exactly on a wall turns nothing
        {192, 100, 0, 0, 2, 0, 194, 102, 0, 0, 1},
        {100, 15, 0, 1, 2, 0, 102, 14, 0, 0, 1}, // the ceiling
        {100, 16, 0, 1, 2, 0, 102, 14, 0, 0, 1},
        {100, 17, 0, 1, 2, 0, 102, 15, 0, 1, 1},
        {100, 188, 0, 0, 2, 0, 102, 190, 0, 0, 1}, // still in play at 190
        {100, 189, 0, 0, 2, 0, 102, 191, 0, 0, 0}, // lost past 190
        {100, 186, 0, 0, 2, 1, 102, 187, 0, 1, 1}, // the floor holds
        {100, 187, 0, 0, 3, 1, 103, 187, 0, 1, 1},
        {100, 187, 0, 0, 4, 1, 104, 187, 0, 1, 0}, // at speed 4 lost before the floor turns it
        {100, 187, 0, 0, 1, 1, 101, 187, 0, 1, 1},
    };
    for (const auto& c : cases) {
        PlayMachine m;
        m.Start();
        Game& g = m.g();
        g.MouseX = 21;
        g.MouseY = 0; // the paddle catches nothing below 180 with the pointer at the top
        g.BallStuck[1] = 0;
        g.BallX[1] = Int(c.x), g.BallY[1] = Int(c.y);
        g.BallLeft[1] = Int(c.left), g.BallUp[1] = Int(c.up);
        g.BallSpeed = Int(c.speed);
        g.FloorOn = Int(c.floor);
        MoveBalls(g);
        const auto at = std::to_string(c.x) + "," + std::to_string(c.y) + " speed " + std::to_string(c.speed);
        EXPECT_EQ(g.BallX[1], c.wantX) << at;
        EXPECT_EQ(g.BallY[1], c.wantY) << at;
        EXPECT_EQ(g.BallLeft[1], c.wantLeft) << at;
        EXPECT_EQ(g.BallUp[1], c.wantUp) << at;
        EXPECT_EQ(g.BallActive[1], c.wantActive) << at;
        if (c.wantActive) {
            EXPECT_EQ(m.Pixel(c.wantX, c.wantY), test::BallColour(1)) << at;
        }
    }
}

TEST(Balls, TouchThePaddleStrictlyInsideItsSpanAndAboveThePointerLimit)
{
    const struct
    {
        int ballX, ballY, pointerY;
        bool contact;
    } cases[] = {
        {100, 180, 100, false}, {101, 180, 100, true}, {139, 180, 100, true}, {140, 180, 100, false},
        {120, 175, 100, false}, {120, 176, 100, true}, {120, 190, 100, true}, {120, 180, 0, true},
        {120, 181, 0, false},   {120, 190, 0, false},  {120, 185, 5, true},   {120, 186, 5, false},
    };
    for (const auto& c : cases) {
        PlayMachine m;
        m.Start();
        Game& g = m.g();
        g.MouseX = 100;
        g.MouseY = Int(c.pointerY);
        g.BallStuck[1] = 0;
        g.BallX[1] = Int(c.ballX), g.BallY[1] = Int(c.ballY);
        g.BallLeft[1] = 1, g.BallUp[1] = 0;
        g.BallSpeed = 2;
        g.PaddleSpeedClass[1] = 2;
        MoveBalls(g);
        const auto at = std::to_string(c.ballX) + "," + std::to_string(c.ballY) + " pointer y " +
                        std::to_string(c.pointerY);
        EXPECT_EQ(g.BallUp[1], c.contact ? 1 : 0) << at;
        EXPECT_EQ(g.BallBoost[1], c.contact ? 4 : 0) << at;
        EXPECT_EQ(g.BallLeft[1], 1) << at; // the paddle never turns a ball sideways
        if (c.contact) {
            EXPECT_EQ(g.BallY[1], 173) << at; // set to 175, then moved up
            EXPECT_EQ(g.BallX[1], c.ballX - 6) << at;
        }
    }
}

TEST(Balls, TheSpeedClassGivesTheBoostOnContact)
{
    for (const int speedClass : {0, 1, 2}) {
        PlayMachine m;
        m.Start();
        Game& g = m.g();
        g.MouseX = 100, g.MouseY = 100;
        g.BallStuck[1] = 0;
        g.BallX[1] = 120, g.BallY[1] = 178, g.BallLeft[1] = 0, g.BallUp[1] = 1;
        g.PaddleSpeedClass[1] = Int(speedClass);
        MoveBalls(g);
        EXPECT_EQ(g.BallBoost[1], 2 * speedClass);
        EXPECT_EQ(g.BallX[1], 120 + 2 + 2 * speedClass);
    }
}

TEST(Balls, CatchModeHoldsABallAtItsOffsetUntilTheLeftButton)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.CatchMode = 1;
    g.BallStuck[1] = 0;
    m.Mouse(100, 150);
    g.MouseX = 100;
    g.BallX[1] = 130, g.BallY[1] = 178, g.BallLeft[1] = 0, g.BallUp[1] = 0;
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.BallStuck[1], 1);
    EXPECT_EQ(g.BallOffset[1], 30);
    // It rides at that offset, one step away from its place, while the paddle moves.
    g.CatchMode = 0; // catch mode going off lets nothing go
    for (const int x : {60, 80, 120}) {
        m.Mouse(x, 150);
        ASSERT_EQ(m.Frames(2), Screen::Continue);
        EXPECT_EQ(g.BallStuck[1], 1);
        EXPECT_EQ(g.BallX[1], x + 30 + 2);
        EXPECT_EQ(g.BallY[1], 173);
    }
    m.Mouse(120, 150, 1);
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.BallStuck[1], 0);
    m.Mouse(120, 150, 0);
    ASSERT_EQ(m.Frames(1), Screen::Continue);
    EXPECT_EQ(g.BallY[1], 171);
}

TEST(Balls, SpawnBringsEveryLostBallBackAtBallOnesPlace)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.BallActive = {0, 1, 0, 1};
    g.BallX = {}, g.BallY = {};
    g.BallX[1] = 50, g.BallY[1] = 60, g.BallX[2] = 70, g.BallY[2] = 80, g.BallX[3] = 90, g.BallY[3] = 100;
    g.BallLeft[3] = 1, g.BallUp[3] = 0, g.BallStuck[3] = 1;
    SpawnBalls(g);
    EXPECT_EQ(g.BallActive[2], 1);
    EXPECT_EQ(g.BallX[2], 50);
    EXPECT_EQ(g.BallY[2], 60);
    EXPECT_EQ(g.BallX[3], 90); // in play already: left where it is
    EXPECT_EQ(g.BallStuck[3], 1);
}

TEST(Balls, ABallOneLostBelowTheScreenCanBeSpawnedAndLostAgain)
{
    // Ball 1 lost at 194 while ball 2 plays on; the bonus paths spawn it there at speed 4.
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.BallSpeed = 4;
    g.MouseY = 0;
    g.BallStuck = {};
    g.BallActive = {0, 0, 1, 0};
    g.BallX[1] = 100, g.BallY[1] = 194, g.BallUp[1] = 0;
    g.BallX[2] = 60, g.BallY[2] = 60;
    for (int k = 0; k < 3; ++k) {
        EraseBalls(g);
        SpawnBalls(g);
        EXPECT_NO_THROW(MoveBalls(g));
        EXPECT_EQ(g.BallActive[1], 0);
        EXPECT_NO_THROW(EraseBalls(g));
    }
    g.BallActive[1] = 1; // as LoseLife puts it back in play before it is placed on the paddle
    EXPECT_NO_THROW(EraseBalls(g));
}

TEST(Balls, EraseRestoresInReverseOrderSoOverlapsLeaveNoTrace)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    g.BallStuck = {};
    g.BallActive = {0, 1, 1, 1};
    g.BallX[1] = 100, g.BallY[1] = 100, g.BallX[2] = 102, g.BallY[2] = 101, g.BallX[3] = 99, g.BallY[3] = 103;
    g.BallLeft = {0, 0, 1, 0}, g.BallUp = {0, 0, 1, 1};
    g.MouseY = 0;
    for (int frame = 0; frame < 3; ++frame) {
        MoveBalls(g);
        EraseBalls(g);
        for (int y = 90; y < 115; ++y)
            for (int x = 90; x < 115; ++x)
                ASSERT_EQ(m.Pixel(x, y), test::BackgroundColour(x, y)) << x << "," << y << " frame " << frame;
    }
}

// The program tells the window the range the screen keeps the mouse in, from where the game's last
// mouse read went: play's paddle, the options screen's paddle, or the whole picture (the title).
TEST(PointerRange, FollowsTheScreensMouseRead)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    ReadPaddle(g);
    EXPECT_EQ(PointerRangeOf(g), (std::pair{21, 161}));
    ReadMouse(g, g.Options.OptPaddleX, g.MouseY, g.MouseButtons);
    EXPECT_EQ(PointerRangeOf(g), (std::pair{1, 280}));
    ReadMouse(g, g.Title.PointerX, g.Title.PointerY, g.MouseButtons);
    EXPECT_EQ(PointerRangeOf(g), std::nullopt);
}

} // namespace
} // namespace blx
