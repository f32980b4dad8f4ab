// The options screen: the targets, the catch, the buttons, the quit question, the stars and the three
// ways out.
#include "ScreenKit.h"

#include "display/Palette.h"

namespace blx {
namespace {

using test::ScreenMachine;

// The options screen as the title menu opens it.
Screen OpenFromTitle(ScreenMachine& m)
{
    Game& g = m.g();
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    g.BrickSet = 1;
    CutLevelSprites(g);
    g.OptionsFromTitle = 1;
    return RunOptions(g);
}

// Places the ball on the paddle at `paddle`, launches it with the left button held, and presses the
// right button `leaveAfter` frames after the launch.
void Launch(ScreenMachine& m, int paddle, uint64_t leaveAfter)
{
    Game& g = m.g();
    m.Mouse(paddle, 100, 0);
    m.ThenWhen([&g] { return g.Options.OptBallHeld == 1 && g.Options.OptBallY == 157; },
               [&m, paddle] { m.Mouse(paddle, 100, 1); });
    m.ThenWhen([&g] { return g.Options.OptBallHeld == 0; }, [] {});
    m.Then(leaveAfter, [&m, paddle] { m.Mouse(paddle, 100, 2); });
}

TEST(RunOptions, TheBallMeetsTheTargetItWasLaunchedUnder)
{
    enum Target
    {
        None,
        Sound,
        Password,
        Quit
    };
    const struct
    {
        int mouseX;
        Target target;
        int ballX; // the paddle is held to 1..280 and the ball launched 18 right of its left end
    } cases[] = {
        {0, Sound, 19},   {1, Sound, 19},       {62, Sound, 80},      {80, Sound, 98},  {81, None, 99},
        {99, None, 117},  {100, Password, 118}, {183, Password, 201}, {184, None, 202}, {202, None, 220},
        {203, Quit, 221}, {279, Quit, 297},     {280, Quit, 298},     {281, Quit, 298}, {319, Quit, 298},
    };
    for (const auto& c : cases) {
        ScreenMachine m;
        Game& g = m.g();
        m.Limit(600);
        m.Type("ab\r"); // waits in the keyboard buffer for the password entry
        bool asked = false;
        m.watch = [&] { asked = asked || m.TextColourAt(13, 35) == 40; }; // "NO" chosen
        Launch(m, c.mouseX, 40);
        EXPECT_EQ(OpenFromTitle(m), Screen::Continue) << c.mouseX;
        EXPECT_EQ(g.Options.OptBallX, c.ballX) << c.mouseX;
        EXPECT_EQ(g.SoundMode, c.target == Sound ? 2 : 0) << c.mouseX;
        EXPECT_EQ(g.PasswordText, c.target == Password ? "AB" : "********") << c.mouseX;
        EXPECT_EQ(asked, c.target == Quit) << c.mouseX;
        EXPECT_EQ(g.Options.QuitAnswer, 0) << c.mouseX;
    }
}

TEST(RunOptions, TheFallingBallIsCaughtAt166StrictlyInsideThePaddle)
{
    const struct
    {
        int paddleAfterLaunch;
        bool caught;
    } cases[] = {{40, true}, {39, false}, {77, true}, {78, false}, {60, true}, {200, false}};
    for (const auto& c : cases) {
        ScreenMachine m;
        Game& g = m.g();
        m.Limit(600);
        // Launched from 60, the ball flies at x 78; the paddle moves while it is in the air.
        m.Mouse(60, 100, 0);
        m.ThenWhen([&g] { return g.Options.OptBallHeld == 1 && g.Options.OptBallY == 157; },
                   [&m] { m.Mouse(60, 100, 1); });
        m.ThenWhen([&g] { return g.Options.OptBallHeld == 0; }, [&m] { m.Mouse(60, 100, 0); });
        m.ThenWhen([&g] { return g.Options.OptBallDir == 2; },
                   [&m, &c] { m.Mouse(c.paddleAfterLaunch, 100, 0); });
        m.Then(30, [&m] { m.Mouse(0, 100, 2); });
        EXPECT_EQ(OpenFromTitle(m), Screen::Continue);
        EXPECT_EQ(g.Options.OptBallHeld, c.caught ? 1 : 0) << c.paddleAfterLaunch;
        EXPECT_EQ(g.Options.OptBallY, c.caught ? 157 : 172) << c.paddleAfterLaunch;
    }
}

TEST(RunOptions, OnlyTheRightButtonAloneLeavesAndTheLeftAloneLaunches)
{
    ScreenMachine m;
    Game& g = m.g();
    m.Limit(800);
    m.Mouse(150, 100, 4);
    const auto stillOnThePaddle = [&] {
        EXPECT_EQ(g.Options.OptBallHeld, 1);
        EXPECT_EQ(g.Options.OptBallY, 157);
    };
    m.Then(100, [&] { stillOnThePaddle(), m.Mouse(150, 100, 3); });
    m.Then(30, [&] { stillOnThePaddle(), m.Mouse(150, 100, 6); });
    m.Then(30, [&] { stillOnThePaddle(), m.Mouse(150, 100, 2); });
    EXPECT_EQ(OpenFromTitle(m), Screen::Continue);
}

TEST(RunOptions, DecorationMovesAndEveryVisitGoesOnFromTheLast)
{
    ScreenMachine m;
    Game& g = m.g();
    m.Limit(2000);
    std::vector<Int> circle, picture;
    bool inLoop = true;
    m.watch = [&] {
        if (inLoop)
            circle.push_back(g.Options.CircleY), picture.push_back(g.Options.PictureY);
    };
    m.Mouse(150, 100, 0);
    m.Then(120, [&] { inLoop = false, m.Mouse(150, 100, 2); });
    ASSERT_EQ(OpenFromTitle(m), Screen::Continue);
    // Inside the loop the circles swing between -120 and 3 in steps of 8, the picture between 1 and 40.
    const auto [lowC, highC] = std::minmax_element(circle.end() - 40, circle.end());
    EXPECT_EQ(*lowC, -120);
    EXPECT_EQ(*highC, 3);
    const auto [lowP, highP] = std::minmax_element(picture.end() - 40, picture.end());
    EXPECT_GE(*lowP, 1);
    EXPECT_EQ(*highP, 40);
    const Int pictureY = g.Options.PictureY, speed = g.Options.PictureSpeed, rising = g.Options.PictureRising;
    m.watch = {};
    m.Mouse(150, 100, 2);
    ASSERT_EQ(OpenFromTitle(m), Screen::Continue);
    EXPECT_EQ(g.Options.CircleY, -20); // the circles start again, the picture does not
    EXPECT_EQ(g.Options.PictureY, pictureY);
    EXPECT_EQ(g.Options.PictureSpeed, speed);
    EXPECT_EQ(g.Options.PictureRising, rising);
}

TEST(AskQuit, TheRightButtonFlipsTheAnswerOncePerClickAndTheLeftTakesIt)
{
    using Events = std::vector<std::pair<uint64_t, int>>; // frames after the step before, buttons
    const struct
    {
        Int answer;
        Events events;
        Screen result;
        Int answerAfter;
    } cases[] = {
        {0, {{0, 1}}, Screen::Continue, 0},
        {1, {{0, 1}}, Screen::ExitText, 1},                                   // the last answer is kept
        {0, {{0, 2}, {3, 0}, {10, 1}}, Screen::ExitText, 1},                  // one click, one flip
        {1, {{0, 2}, {3, 0}, {10, 2}, {3, 0}, {10, 1}}, Screen::ExitText, 1}, // two clicks
        {0, {{0, 2}, {9, 0}, {10, 1}}, Screen::Continue, 0},                  // held: a flip every six frames
        {0, {{0, 4}, {10, 3}, {10, 0}, {10, 1}}, Screen::Continue, 0},        // other buttons do nothing
    };
    for (const auto& c : cases) {
        ScreenMachine m;
        Game& g = m.g();
        m.Limit(500);
        g.BrickSet = 1;
        CutLevelSprites(g);
        LoadScreenImage(g, "options.ark");
        g.Options.OptBallX = 250;
        g.Options.OptBallY = 112;
        g.Options.QuitAnswer = c.answer;
        int ball = 0;
        m.watch = [&] { ball = m.Pixel(252, 114); };
        m.Mouse(0, 0, 0);
        for (const auto& [frames, buttons] : c.events)
            m.Then(frames, [&m, b = buttons] { m.Mouse(0, 0, b); });
        EXPECT_EQ(AskQuit(g), c.result);
        EXPECT_EQ(g.Options.QuitAnswer, c.answerAfter);
        EXPECT_EQ(ball, test::BallColour(1)) << "the ball stays on the top line while the question is open";
        EXPECT_EQ(m.Pixel(252, 114), 6) << "and is painted over when it is answered";
        EXPECT_EQ(m.TextColourAt(13, 31), c.answerAfter == 1 ? 40 : 20); // the chosen word in 40
        EXPECT_EQ(m.TextColourAt(13, 35), c.answerAfter == 1 ? 20 : 40);
        EXPECT_EQ(m.TextAt(13, 31, 6), "YES/NO");
    }
}

TEST(RunOptions, QuitConfirmedLeavesForTheExitText)
{
    ScreenMachine m;
    m.Limit(600);
    m.g().Options.QuitAnswer = 1;
    m.Mouse(250, 100, 0);
    m.ThenWhen([&] { return m.g().Options.OptBallY == 157; }, [&] { m.Mouse(250, 100, 1); });
    EXPECT_EQ(OpenFromTitle(m), Screen::ExitText);
}

TEST(InitStars, ThreeLayersOfTwentyFiveOverTheBand)
{
    ScreenMachine m;
    Game& g = m.g();
    ASSERT_EQ(g.StarCount, 75);
    InitStars(g);
    for (int i = 1; i <= 75; ++i) {
        const int layer = (i - 1) / 25 + 1;
        EXPECT_EQ(g.Options.StarSpeed[i], layer) << i;
        static constexpr int Colours[] = {0, 16, 30, 50};
        EXPECT_EQ(g.Options.StarColour[i], Colours[layer]) << i;
        EXPECT_TRUE(g.Options.StarX[i] >= 0 && g.Options.StarX[i] <= 319) << i;
        EXPECT_TRUE(g.Options.StarY[i] >= 110 && g.Options.StarY[i] <= 170) << i;
    }
}

TEST(StarsFrame, StarsShowOverTheBackgroundOnlyAndLeaveNoTrace)
{
    ScreenMachine m;
    Game& g = m.g();
    FillBox(g, 0, 0, 159, 199, 6);
    FillBox(g, 160, 0, 319, 199, 7);
    const std::vector<uint8_t> before(m.pc.VideoMemory(), m.pc.VideoMemory() + 64000);
    g.StarCount = 5;
    const struct
    {
        Int x, y, speed, colour;
    } stars[] = {{10, 150, 1, 16}, {200, 150, 1, 30}, {50, 122, 2, 30}, {50, 123, 3, 50}, {5, 112, 3, 50}};
    for (int i = 1; i <= 5; ++i) {
        g.Options.StarX[i] = stars[i - 1].x, g.Options.StarY[i] = stars[i - 1].y;
        g.Options.StarSpeed[i] = stars[i - 1].speed, g.Options.StarColour[i] = stars[i - 1].colour;
    }
    std::vector<int> seen;
    m.watch = [&] {
        seen = {m.Pixel(10, 149), m.Pixel(200, 149), m.Pixel(50, 120), m.Pixel(g.Options.StarX[5], 171)};
    };
    StarsFrame(g);
    // Stars 3 and 4 meet at 50,120: the first is drawn, the second finds it and is not.
    EXPECT_EQ(seen, (std::vector<int>{16, 7, 30, 50}));
    EXPECT_EQ(g.Options.StarY[5], 171); // risen out of the band: it starts again at the bottom
    EXPECT_TRUE(std::equal(before.begin(), before.end(), m.pc.VideoMemory()));
}

TEST(LeaveOptions, GoesBackToTheTitleToANewGameOrIntoPlay)
{
    {
        ScreenMachine m;
        m.g().OptionsFromTitle = 1;
        m.g().Lives = 0;
        EXPECT_EQ(LeaveOptions(m.g()), Screen::Continue);
        for (const auto& rgb : m.pc.Video().Dac())
            EXPECT_EQ(rgb, (std::array<uint8_t, 3>{0, 0, 0}));
    }
    {
        ScreenMachine m;
        m.g().Lives = 0;
        EXPECT_EQ(LeaveOptions(m.g()), Screen::NewGame);
    }
    {
        ScreenMachine m;
        m.EnterPlay();
        Game& g = m.g();
        FillBox(g, 0, 0, 319, 199, 6); // the options screen was here
        EXPECT_EQ(LeaveOptions(g), Screen::Continue);
        EXPECT_EQ(m.Pixel(300, 20), test::BackgroundColour(300, 20));
        EXPECT_EQ(m.Pixel(105, 55), test::BrickColour(1, 1));
    }
}

} // namespace
} // namespace blx
