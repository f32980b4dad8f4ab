// One play frame's own work, everything but the frame wait: a board of 50 bricks, three balls in
// flight, a capsule, a token and the bonus ball falling. Each batch of frames starts from the same
// state, put back untimed.
#include "play/Play.h"
#include "Harness.h"
#include "display/Images.h"
#include "flow/Flow.h"
#include "play/Level.h"
#include "play/PlayFixtures.h"
#include "state/Seams.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

namespace blx {
namespace {

// Frames timed as one batch between two restores. The reported time is divided by this number, so
// it stays a time per frame.
constexpr int FramesPerBatch = 32;

// What a batch of frames changes, kept to be put back.
struct PlayState
{
    // The whole picture, 320 x 200 at one byte a pixel.
    std::vector<uint8_t> screen;
    std::array<Int, 51> brickGone;
    std::array<Int, 11> ballX, ballY;
    std::array<Int, 4> active, stuck, left, up, boost;
    Int score, cleared, speed, capsuleY, capsuleType, capsuleFalling, tokenY, token, bonusY, bonus, mouseX;
    // Pixels saved from under the moving things. They belong to the saved screen, so the two are
    // put back together.
    SpriteSheet objects, balls, falling;

    explicit PlayState(Game& g)
        : screen(g.pc.VideoMemory(), g.pc.VideoMemory() + 64000), brickGone(g.BrickGone), ballX(g.BallX),
          ballY(g.BallY), active(g.BallActive), stuck(g.BallStuck), left(g.BallLeft), up(g.BallUp),
          boost(g.BallBoost), score(g.Score), cleared(g.BricksCleared), speed(g.BallSpeed),
          capsuleY(g.CapsuleY), capsuleType(g.CapsuleType), capsuleFalling(g.CapsuleFalling),
          tokenY(g.TokenY), token(g.FallingToken), bonusY(g.BonusBallY), bonus(g.BonusBallFalling),
          mouseX(g.MouseX), objects(g.ObjectSprites), balls(g.BallBackgrounds), falling(g.FallingBackgrounds)
    {}
    // Copies and never moves, so the same snapshot can start every batch.
    void PutBack(Game& g) const
    {
        std::memcpy(g.pc.VideoMemory(), screen.data(), screen.size());
        g.BrickGone = brickGone, g.BallX = ballX, g.BallY = ballY, g.BallActive = active, g.BallStuck = stuck;
        g.BallLeft = left, g.BallUp = up, g.BallBoost = boost, g.Score = score, g.BricksCleared = cleared;
        g.BallSpeed = speed, g.CapsuleY = capsuleY, g.CapsuleType = capsuleType,
        g.CapsuleFalling = capsuleFalling;
        // CapsuleChosen gets the constant that the benchmark's set-up gives it, as no copy of it
        // is kept.
        g.CapsuleChosen = 1, g.TokenY = tokenY, g.FallingToken = token, g.BonusBallY = bonusY;
        g.BonusBallFalling = bonus, g.MouseX = mouseX;
        g.ObjectSprites = objects, g.BallBackgrounds = balls, g.FallingBackgrounds = falling;
    }
};

// Reaches play through the game's own screens, then overwrites the balls and falling things with a
// fixed scene, so that each batch times the same work.
void PlayFrameWork(benchmark::State& state)
{
    test::TestMachine m;
    // The benchmark library chooses how many iterations run, so the frame limit is set as high as
    // it goes.
    m.host.frameLimit = UINT64_MAX;
    std::vector<test::BrickEntry> bricks;
    // Rows of eight bricks: brick 10 stands in column 2 of row 1, at 24 + 42 = 66 across and 20 +
    // 11 = 31 down.
    for (int i = 0; i < 50; ++i)
        bricks.push_back({24 + 21 * (i % 8), 20 + 11 * (i / 8), 1 + i % 6, i % 7 == 0 ? 1 : 0});
    m.WriteFile("set1.ark", test::ScreenImageFile(test::SheetPixels()));
    m.WriteFile("bg.ark", test::ScreenImageFile(test::BackgroundPixels()));
    m.WriteFile("L001.LEV", test::LevelRecordText(bricks, 43));
    Game& g = m.g();
    m.pc.Keys().Push(' ', 0x39);
    // Each step runs only if the one before it led to the expected screen.
    if (StartUp(g) != Screen::NewGame || NewGame(g) != Screen::Title || EnterLevel(g) != Screen::StartLevel ||
        StartLevel(g) != Screen::Play) {
        state.SkipWithError("the level did not start");
        return;
    }
    m.pc.Mouse().SetPosition(130, 150);
    g.BallStuck = {};
    // Element 0 is left empty; the three balls are 1 to 3.
    g.BallActive = {0, 1, 1, 1};
    g.BallX = {0, 60, 100, 150}, g.BallY = {0, 120, 140, 130};
    g.BallLeft = {0, 0, 1, 0}, g.BallUp = {0, 1, 1, 1};
    g.CapsuleFalling = 1, g.CapsuleType = 9, g.CapsuleChosen = 1, g.CapsuleX = 80, g.CapsuleY = 60;
    g.FallingToken = 4, g.TokenX = 120, g.TokenY = 50;
    g.BonusBallFalling = 1, g.BonusBallY = 20;
    g.NextBonusBallScore = 25000;
    // One frame draws everything once, so that every saved background is in place.
    if (PlayFrame(g, FrameWait::Skip) != Screen::Continue) {
        state.SkipWithError("play did not go on");
        return;
    }
    // Taken after that first frame, so the sheets already hold the backgrounds that go with this
    // screen.
    const PlayState start(g);
    int hits = 0;
    for (auto _ : state) {
        // Done before the clock is first read, so the copying is not timed.
        start.PutBack(g);
        const Int score = g.Score;
        const auto begin = std::chrono::steady_clock::now();
        for (int k = 0; k < FramesPerBatch; ++k)
            if (PlayFrame(g, FrameWait::Skip) != Screen::Continue)
                state.SkipWithError("play did not go on");
        const auto end = std::chrono::steady_clock::now();
        // The mean of the batch: 32 frames in 320 microseconds are reported as 10.
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count() / FramesPerBatch);
        hits += g.Score - score;
    }
    // The score gained per batch; zero would mean that the timed frames scored nothing.
    state.counters["brick points per batch"] = double(hits) / double(state.iterations());
}
// Manual time makes the library use the value given to SetIterationTime, not its own clock around
// the loop.
BENCHMARK(PlayFrameWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace blx
