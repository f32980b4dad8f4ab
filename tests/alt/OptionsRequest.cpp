// The options screen opened from play: a request by key is served in the frame that takes the key,
// one by the right button in the next frame, and only ever once a ball is known to be in play.
#include "AltGame.h"

namespace blx {
namespace {

using test::AltGame;

// The hook copies the timers and the score colour when RunOptions first changes CircleY. Comparing
// these copies with the values from before the frame shows at which point in the frame the screen
// opened.
TEST_F(AltGame, KeyRequestIsServedInTheSameFrame)
{
    EnterPlay();
    const Int colour = g.ScoreColour, slow = g.SlowTimer, catchTimer = g.CatchTimer;
    test::Type(m.pc, "o");
    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    EXPECT_TRUE(visit.entered);
    EXPECT_EQ(visit.slowTimer, slow - 1) << "served after the frame's first steps";
    EXPECT_EQ(visit.catchTimer, catchTimer - 1) << "served after the catch timer, not at the key";
    EXPECT_EQ(visit.scoreColour, colour) << "served before the score colour moves on";
    EXPECT_EQ(g.ScoreColour, colour + 1) << "the frame went on after the options screen";
    EXPECT_EQ(g.OptionsRequest, 0);
}

// The frame reads the mouse after the point where it serves a request, so a right click can only
// leave OptionsRequest at 1 for the next frame.
TEST_F(AltGame, RightButtonRequestIsServedInTheNextFrame)
{
    EnterPlay();
    m.pc.Mouse().SetButtons(2);
    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    EXPECT_FALSE(visit.entered) << "the right button only asks";
    EXPECT_EQ(g.OptionsRequest, 1);

    // With the button up, the visit must come from the stored request. The values are read again
    // because the first frame has already moved them on.
    m.pc.Mouse().SetButtons(0);
    const Int colour = g.ScoreColour, slow = g.SlowTimer, catchTimer = g.CatchTimer;
    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    EXPECT_TRUE(visit.entered);
    EXPECT_EQ(visit.slowTimer, slow - 1);
    EXPECT_EQ(visit.catchTimer, catchTimer - 1);
    EXPECT_EQ(visit.scoreColour, colour);
    EXPECT_EQ(g.OptionsRequest, 0);
}

TEST_F(AltGame, RightButtonStillHeldAfterTheOptionsScreenAsksAgain)
{
    EnterPlay();
    // Keeps the hook from letting the button go at the fifth retrace, so it is still down when the
    // frame carries on after the options screen.
    holdRight = true;
    test::Type(m.pc, "o");
    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    ASSERT_TRUE(visit.entered);
    EXPECT_EQ(g.OptionsRequest, 1) << "the frame's own mouse read found the right button held";

    // Puts the marker back into CircleY and clears the visit; otherwise entered would still be
    // true from the first visit and the next check would prove nothing.
    ExpectNextVisit();
    holdRight = false;
    m.pc.Mouse().SetButtons(0);
    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    EXPECT_TRUE(visit.entered) << "opened again in the next frame";
    EXPECT_EQ(g.OptionsRequest, 0);
}

TEST_F(AltGame, RequestWithNoBallInPlayWaitsForTheNextBall)
{
    EnterPlay();
    // With no ball active the frame takes a life and leaves the key's request at 1 instead of
    // serving it.
    g.BallActive = {0, 0, 0, 0};
    const Int lives = g.Lives;
    test::Type(m.pc, "o");
    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    EXPECT_EQ(g.Lives, lives - 1) << "LoseLife ran first";
    EXPECT_FALSE(visit.entered);
    EXPECT_EQ(g.OptionsRequest, 1);

    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    EXPECT_TRUE(visit.entered) << "the ball back on the paddle is in play";
    EXPECT_EQ(g.OptionsRequest, 0);
}

TEST_F(AltGame, RequestStaysPendingOverAGameOver)
{
    EnterPlay();
    g.BallActive = {0, 0, 0, 0};
    // The last life, so losing the ball ends the game in the same frame that takes the key.
    g.Lives = 1;
    test::Type(m.pc, "o");
    ASSERT_EQ(PlayFrame(g), Screen::GameOver);
    EXPECT_EQ(g.OptionsRequest, 1);

    // Both buttons end the waits of the game-over screen and of the high-score table.
    m.pc.Mouse().SetButtons(3);
    ASSERT_EQ(blx::Run(g, Screen::GameOver), Screen::NewGame);
    ASSERT_EQ(NewGame(g), Screen::Title);
    EXPECT_EQ(g.OptionsRequest, 1) << "neither the game over nor a new game clears the request";
    EXPECT_FALSE(visit.entered);

    // With the buttons up, only the request carried over from the last game can open the screen.
    m.pc.Mouse().SetButtons(0);
    EnterPlay();
    ASSERT_EQ(PlayFrame(g), Screen::Continue);
    EXPECT_TRUE(visit.entered) << "opened in the first frame of the next game";
    EXPECT_EQ(g.OptionsRequest, 0);
}

// The button word is compared whole: only 1 shoots the ball off the paddle and only 2 asks for the
// options screen. 3 and 4 do neither, though 3 contains both bits.
TEST_F(AltGame, ButtonsInPlay)
{
    const struct
    {
        uint16_t buttons;
        Int stuck, request;
    } cases[] = {{0, 1, 0}, {1, 0, 0}, {2, 1, 1}, {3, 1, 0}, {4, 1, 0}};
    for (const auto& c : cases) {
        EnterPlay();
        // A request outlives a new game, so the one made by the case with buttons 2 would
        // otherwise carry into the next case.
        g.OptionsRequest = 0;
        m.pc.Mouse().SetButtons(c.buttons);
        // Stops as soon as a request is up, because one more frame would open the options screen.
        // Buttons 2 therefore runs one frame, the others three.
        for (int frame = 0; frame < 3 && g.OptionsRequest == 0; ++frame)
            ASSERT_EQ(PlayFrame(g), Screen::Continue);
        EXPECT_EQ(g.BallStuck[1], c.stuck) << "buttons " << c.buttons;
        EXPECT_EQ(g.OptionsRequest, c.request) << "buttons " << c.buttons;
        EXPECT_FALSE(visit.entered) << "buttons " << c.buttons;
        m.pc.Mouse().SetButtons(0);
        ASSERT_EQ(NewGame(g), Screen::Title);
    }
}

} // namespace
} // namespace blx
