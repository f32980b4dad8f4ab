// Bricks and scoring: the hit box and the bounce bands, one bounce a frame in brick-then-ball order,
// hard bricks, the hit tones, the capsule and token drops, and the removal under a falling capsule.
#include "PlayKit.h"

#include <functional>

namespace blx {
namespace {

using test::BrickEntry;
using test::PlayMachine;

// A machine on a level whose first bricks are `bricks`, with ball 1 free and every ball parked.
struct BrickMachine : PlayMachine
{
    explicit BrickMachine(const std::vector<BrickEntry>& bricks) : PlayMachine(bricks)
    {
        Start();
        Game& g = this->g();
        g.BallStuck = {};
        g.BallActive = {};
    }
    // Puts ball j, in play, with its centre at (cx, cy), drawn over a saved background.
    void Ball(int j, int cx, int cy)
    {
        Game& g = this->g();
        g.BallActive[j] = 1;
        g.BallX[j] = Int(cx - 2), g.BallY[j] = Int(cy - 2);
        CaptureSprite(g, cx - 2, cy - 2, cx + 2, cy + 2, g.BallBackgrounds, j);
        PutSprite(g, cx - 2, cy - 2, g.ObjectSprites, 1, DrawMode::Opaque);
    }
};

// Random states pinned for the draws a brick hit makes: a capsule roll of five, a token roll of ten,
// then which token of five.
constexpr uint64_t NoDropState = 1;       // capsule roll 0, token roll 0
constexpr uint64_t CapsuleState = 12;     // capsule roll 1
constexpr uint64_t FourthTokenState = 25; // capsule roll not 1, token roll 2, token 3 of 0..4
constexpr uint64_t TokenFirstState = 44;  // token roll 2, token 0 of 0..4 (no capsule roll before)
constexpr uint64_t NoTokenState = 1;      // token roll not 2

TEST(CheckBricks, HitsTheBoxAroundTheBrickAndBouncesByBand)
{
    enum Turn
    {
        Miss,
        Top,
        Under,
        Right,
        Left,
        None
    };
    const struct
    {
        int cx, cy, speed;
        Turn turn;
    } cases[] = {
        {98, 48, 2, Top},    {97, 50, 2, Miss},   {123, 50, 2, Miss},  {110, 47, 2, Miss},
        {110, 63, 2, Miss},  {122, 62, 2, Under}, {110, 51, 2, Top},   {110, 52, 2, None},
        {110, 57, 2, None},  {110, 58, 2, Under}, {110, 62, 2, Under}, {98, 55, 2, Left},
        {101, 55, 2, Left},  {102, 55, 2, None},  {117, 55, 2, None},  {118, 55, 2, Right},
        {122, 55, 2, Right}, {110, 53, 4, Top},   {110, 54, 4, None},  {110, 55, 4, None},
        {110, 56, 4, Under}, {103, 54, 4, Left},  {104, 54, 4, None},  {115, 54, 4, None},
        {116, 54, 4, Right}, {110, 50, 1, Top},   {110, 51, 1, None},  {110, 58, 1, None},
        {110, 59, 1, Under}, {119, 54, 1, Right},
    };
    for (const auto& c : cases) {
        BrickMachine m({{100, 50, 1, 0}});
        Game& g = m.g();
        g.BallSpeed = Int(c.speed);
        m.Ball(1, c.cx, c.cy);
        g.BallUp[1] = 5, g.BallLeft[1] = 5; // neither direction: shows which rule turned the ball
        const Int score = g.Score;
        CheckBricks(g);
        const Turn turn = g.BrickGone[1] == 0  ? Miss
                          : g.BallUp[1] == 1   ? Top
                          : g.BallUp[1] == 0   ? Under
                          : g.BallLeft[1] == 0 ? Right
                          : g.BallLeft[1] == 1 ? Left
                                               : None;
        EXPECT_EQ(turn, c.turn) << "centre " << c.cx << "," << c.cy << " speed " << c.speed;
        EXPECT_EQ(g.Score, score + (c.turn == Miss ? 0 : 3));
        EXPECT_EQ(g.BricksCleared, c.turn == Miss ? 0 : 1);
    }
}

TEST(CheckBricks, RemovesTheBrickAndRedrawsTheBallOverItsPlace)
{
    BrickMachine m({{100, 50, 4, 0}});
    Game& g = m.g();
    g.RandomState = NoDropState;
    m.Ball(1, 110, 49);
    CheckBricks(g);
    EXPECT_EQ(g.BrickGone[1], 1);
    EXPECT_EQ(m.Pixel(100, 52), test::BackgroundColour(100, 52));
    EXPECT_EQ(m.Pixel(119, 59), test::BackgroundColour(119, 59));
    EXPECT_EQ(m.Pixel(110, 50), test::BallColour(1)); // the ball is drawn again, over a fresh background
    EXPECT_EQ(g.BallBackgrounds.Slot(1)[4 + 2 * 5 + 2], test::BackgroundColour(110, 49));
    // A gone brick is hit no more.
    g.BallUp[1] = 7;
    CheckBricks(g);
    EXPECT_EQ(g.BallUp[1], 7);
}

TEST(CheckBricks, TurnsOneBallAFrameInBrickThenBallOrder)
{
    BrickMachine m({{100, 50, 1, 0}, {140, 50, 1, 0}});
    Game& g = m.g();
    m.Ball(1, 150, 49); // over brick 2
    m.Ball(2, 110, 49); // over brick 1
    g.BallUp[1] = g.BallUp[2] = 0;
    CheckBricks(g);
    EXPECT_EQ(g.BrickGone[1], 1);
    EXPECT_EQ(g.BallUp[2], 1);
    EXPECT_EQ(g.BrickGone[2], 0); // found the next frame if the ball is still inside
    EXPECT_EQ(g.BallUp[1], 0);
    CheckBricks(g);
    EXPECT_EQ(g.BrickGone[2], 1);
    EXPECT_EQ(g.BallUp[1], 1);
}

TEST(CheckBricks, AHitDeepInsideTurnsNothingAndTheSearchGoesOn)
{
    BrickMachine m({{100, 50, 1, 0}, {140, 50, 1, 0}});
    Game& g = m.g();
    m.Ball(1, 110, 55); // deep in brick 1
    m.Ball(2, 150, 49); // on top of brick 2
    g.BallUp[1] = g.BallUp[2] = 0, g.BallLeft[1] = 0;
    CheckBricks(g);
    EXPECT_EQ(g.BrickGone[1], 1);
    EXPECT_EQ(g.BallUp[1], 0);
    EXPECT_EQ(g.BallLeft[1], 0);
    EXPECT_EQ(g.BrickGone[2], 1);
    EXPECT_EQ(g.BallUp[2], 1);
    EXPECT_EQ(g.Score, 6);
}

TEST(CheckBricks, HardBricksStayScoreNothingAndSoundByTheirFlag)
{
    const struct
    {
        int hard;
        double tone; // 0: no tone
        bool gone;
    } cases[] = {{0, 1000, true}, {1, 500, false}, {2, 0, false}, {9, 0, false}};
    for (const auto& c : cases) {
        for (const int sound : {0, 2}) {
            BrickMachine m({{100, 50, 1, c.hard}});
            Game& g = m.g();
            g.SoundMode = Int(sound);
            m.Ball(1, 110, 49);
            g.BallUp[1] = 0;
            const size_t tones = m.pc.Sound().Played().size();
            CheckBricks(g);
            EXPECT_EQ(g.BallUp[1], 1) << "hard " << c.hard; // every brick turns the ball
            EXPECT_EQ(g.BrickGone[1], c.gone ? 1 : 0) << "hard " << c.hard;
            EXPECT_EQ(g.Score, c.gone ? 3 : 0) << "hard " << c.hard;
            const auto& played = m.pc.Sound().Played();
            if (sound == 2 && c.tone > 0) {
                ASSERT_EQ(played.size(), tones + 1) << "hard " << c.hard;
                EXPECT_EQ(played.back().hz, c.tone);
                EXPECT_NEAR(double(played.back().durationNs), 0.5 * Speaker::TickNs, 1e3);
            } else {
                EXPECT_EQ(played.size(), tones) << "hard " << c.hard << " sound " << sound;
            }
            if (!c.gone) {
                EXPECT_EQ(g.CapsuleFalling + g.FallingToken, 0); // unbreakable bricks drop nothing
            }
        }
    }
}

TEST(CheckBricks, ABreakableBrickDropsACapsuleOnARollOfOne)
{
    BrickMachine m({{100, 50, 1, 0}});
    Game& g = m.g();
    g.RandomState = CapsuleState;
    m.Ball(1, 110, 49);
    CheckBricks(g);
    EXPECT_EQ(g.CapsuleFalling, 1);
    EXPECT_EQ(g.CapsuleX, 100);
    EXPECT_EQ(g.CapsuleY, 50);
    EXPECT_EQ(g.Bricks.CapsuleRoll, 0);
    EXPECT_EQ(g.FallingToken, 0); // no token roll after a capsule drop
}

// Over many seeds one hit in five drops a capsule and one in ten of the others a token: 5000 seeds
// give counts within four standard deviations of 1000 and 400 (one in six would give about 833).
TEST(CheckBricks, CapsuleAndTokenOddsOverManySeeds)
{
    BrickMachine m({{100, 50, 1, 0}});
    Game& g = m.g();
    int capsules = 0, tokens = 0;
    for (int k = 0; k < 5000; ++k) {
        g.BrickGone[1] = 0;
        g.CapsuleFalling = g.Bricks.CapsuleRoll = g.FallingToken = g.Bricks.TokenRoll = 0;
        SeedRandom(g, k);
        m.Ball(1, 110, 49);
        CheckBricks(g);
        ASSERT_EQ(g.BrickGone[1], 1);
        capsules += g.CapsuleFalling;
        tokens += g.FallingToken > 1 ? 1 : 0;
    }
    EXPECT_NEAR(capsules, 1000, 113); // sd 28.3
    EXPECT_NEAR(tokens, 400, 76);     // of 4000 other hits; sd 19
}

TEST(CheckBricks, OtherwiseATokenOnARollOfTwo)
{
    BrickMachine m({{100, 50, 1, 0}});
    Game& g = m.g();
    g.RandomState = FourthTokenState;
    m.Ball(1, 110, 49);
    CheckBricks(g);
    EXPECT_EQ(g.CapsuleFalling, 0);
    EXPECT_NE(g.Bricks.CapsuleRoll, 1);
    EXPECT_EQ(g.FallingToken, 5); // token 4
    EXPECT_EQ(g.Bricks.TokenRoll, 0);
    EXPECT_EQ(g.TokenX, 100);
    EXPECT_EQ(g.TokenY, 50);
    EXPECT_EQ(m.Pixel(101, 51), test::TokenColour(4)); // drawn at once
    EXPECT_EQ(m.Pixel(110, 49), test::BallColour(1));  // with the ball on top
}

// Also the case of two hits in one check: the first drops a capsule, whose type is not chosen until
// the next frame, and the second a token, which is drawn at once without the capsule.
TEST(CheckBricks, NoCapsuleRollWhileACapsuleFalls)
{
    BrickMachine m({{100, 50, 1, 0}});
    Game& g = m.g();
    g.CapsuleFalling = 1, g.CapsuleType = 0, g.CapsuleX = 150, g.CapsuleY = 120;
    g.Bricks.CapsuleRoll = 3;
    g.RandomState = TokenFirstState;
    m.Ball(1, 110, 49);
    CheckBricks(g);
    EXPECT_EQ(g.Bricks.CapsuleRoll, 3);
    EXPECT_EQ(g.FallingToken, 2);
    EXPECT_EQ(g.CapsuleX, 150);
}

TEST(CheckBricks, RemovingABrickUnderAFallingCapsuleLeavesNoTrace)
{
    BrickMachine m({{100, 50, 1, 0}});
    Game& g = m.g();
    g.RandomState = NoTokenState;
    // A capsule of type 5 half over the brick, drawn over its saved background.
    g.CapsuleFalling = 1, g.CapsuleType = 5, g.CapsuleChosen = 1, g.CapsuleX = 110, g.CapsuleY = 55;
    CaptureSprite(g, 110, 55, 129, 64, g.ObjectSprites, 5);
    PutSprite(g, 110, 55, g.CapsuleSprites, 5, DrawMode::Opaque);
    m.Ball(1, 98, 52);
    CheckBricks(g);
    EXPECT_EQ(g.BrickGone[1], 1);
    EXPECT_EQ(m.Pixel(112, 57), test::CapsuleColour(5, 1)); // the capsule drawn again on top
    EraseBalls(g);
    EraseCapsule(g);
    for (int y = 45; y < 70; ++y)
        for (int x = 90; x < 135; ++x)
            ASSERT_EQ(m.Pixel(x, y), test::BackgroundColour(x, y)) << x << "," << y;
}

} // namespace
} // namespace blx
