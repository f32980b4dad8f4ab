// The headless host's speed on a loop that waits one retrace per frame, the window's cost of drawing
// one changed picture, and of presenting one play frame by its changed boxes against a whole redraw
// (the boxes should cost at most a fiftieth of the whole at 1280 x 960).
#include "picture/Picture.h"
#include "picture/Scaler.h"
#include "picture/Screen.h"
#include "script/ScriptHost.h"
#include "state/Game.h"
#include "state/Seams.h"

#include <benchmark/benchmark.h>

namespace blx {
namespace {

// Emulated frames per second of wall time (items per second).
void HeadlessFrames(benchmark::State& state)
{
    MachineConfig config;
    config.dataDir = std::filesystem::temp_directory_path();
    Pc pc(config);
    const std::function<std::string()> noDump;
    ScriptHost host(ParseScript("wait 100000000\n"), noDump);
    pc.Attach(&host);
    host.Start(pc);
    Game g(pc);
    for (auto _ : state)
        WaitFrame(g);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(HeadlessFrames)->MinTime(1.0);

// A changed picture through the DAC, then scaled into the window at 960 x 720 and 1440 x 1080.
void WindowPicture(benchmark::State& state)
{
    MachineConfig config;
    config.dataDir = std::filesystem::temp_directory_path();
    Pc pc(config);
    Regs r;
    r.ax = 0x13;
    pc.Interrupt(0x10, r);
    for (int i = 0; i < 64000; ++i)
        pc.VideoMemory()[i] = uint8_t(i * 7);
    const int w = int(state.range(0)), h = w * 3 / 4;
    std::vector<uint32_t> surface(size_t(w) * size_t(h));
    Picture picture;
    Scaler scaler;
    for (auto _ : state) {
        RenderPicture(pc, picture);
        scaler.Draw(picture, surface.data(), w, {0, 0, w, h});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(WindowPicture)->Arg(960)->Arg(1440);

// One play frame: the ball moves by two pixels, the paddle by three, a score digit changes. Two
// frames alternate, so each present has the same small boxes to show. The colours come as the PC
// hands them: its DAC entries, with a count of their changes that does not move in play.
struct PlayFrames
{
    std::vector<uint8_t> frames[2];
    std::array<std::array<uint8_t, 3>, 256> dac{};

    PlayFrames()
    {
        for (size_t i = 0; i < 256; ++i)
            dac[i] = {uint8_t(i % 64), uint8_t(i * 3 % 64), uint8_t(i * 5 % 64)};
        std::vector<uint8_t> board(64000);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                board[size_t(y * 320 + x)] = uint8_t((x / 16 + y / 8) % 7 + 16);
        const auto fill = [](std::vector<uint8_t>& v, int x, int y, int w, int h, uint8_t c) {
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i)
                    v[size_t(j * 320 + i)] = c;
        };
        for (int k = 0; k < 2; ++k) {
            frames[k] = board;
            fill(frames[k], 150 + 2 * k, 120 - 2 * k, 5, 5, 200); // the ball
            fill(frames[k], 140 + 3 * k, 183, 32, 6, 201);        // the paddle
            fill(frames[k], 60, 1, 6, 6, uint8_t(202 + k));       // a score digit
        }
    }
    ScreenState State(int k) const
    {
        ScreenState s;
        s.memory = frames[k].data();
        s.dac = &dac;
        s.palette = 1;
        return s;
    }
};

// Presenting one play frame into a surface the size of the window: only its changed boxes (range 1)
// or the whole picture (range 0), at 1280 x 960 and 2880 x 2160.
void PresentPlayFrame(benchmark::State& state)
{
    const int w = int(state.range(0)), h = w * 3 / 4;
    const bool dirty = state.range(1) != 0;
    const PlayFrames play;
    std::vector<uint32_t> surface(size_t(w) * size_t(h));
    const Rect rect = PictureRect(w, h, Scaling::Sharp, 320, 200);
    ScreenPicture picture;
    Scaler scaler;
    picture.Update(play.State(0));
    scaler.Draw(picture.View(), surface.data(), w, rect);
    int k = 1;
    long pixels = 0;
    for (auto _ : state) {
        const auto& boxes = picture.Update(play.State(k), !dirty);
        for (const Rect& box : boxes) {
            const Rect out = scaler.Draw(picture.View(), surface.data(), w, rect, box);
            pixels += long(out.w) * out.h;
        }
        k ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["pixels/frame"] = double(pixels) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(PresentPlayFrame)
    ->ArgNames({"width", "dirty"})
    ->Args({1280, 0})
    ->Args({1280, 1})
    ->Args({2880, 0})
    ->Args({2880, 1});

// One frame of the options screen's stars: 120 points scattered over the picture, each a step along
// its own line, so the changed boxes are many and small.
void PresentStarsFrame(benchmark::State& state)
{
    const int w = int(state.range(0)), h = w * 3 / 4;
    std::vector<uint8_t> frames[2];
    Colours colours{};
    for (size_t i = 0; i < 256; ++i)
        colours[i] = uint32_t(i * 0x010305) & 0xFFFFFF;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % n;
    };
    frames[0].assign(64000, 0);
    frames[1].assign(64000, 0);
    for (int star = 0; star < 120; ++star) {
        const uint32_t x = next(318), y = next(198);
        frames[0][y * 320 + x] = 15;
        frames[1][(y + 1) * 320 + x + 1] = 15;
    }
    std::vector<uint32_t> surface(size_t(w) * size_t(h));
    const Rect rect = PictureRect(w, h, Scaling::Sharp, 320, 200);
    ScreenPicture picture;
    Scaler scaler;
    const auto stateOf = [&](int k) {
        ScreenState s;
        s.memory = frames[k].data();
        s.colours = colours;
        return s;
    };
    picture.Update(stateOf(0));
    scaler.Draw(picture.View(), surface.data(), w, rect);
    int k = 1;
    long boxes = 0, pixels = 0;
    for (auto _ : state) {
        for (const Rect& box : picture.Update(stateOf(k))) {
            const Rect out = scaler.Draw(picture.View(), surface.data(), w, rect, box);
            pixels += long(out.w) * out.h;
            ++boxes;
        }
        k ^= 1;
        benchmark::ClobberMemory();
    }
    state.counters["boxes/frame"] = double(boxes) / double(state.iterations());
    state.counters["pixels/frame"] = double(pixels) / double(state.iterations());
}
BENCHMARK(PresentStarsFrame)->ArgName("width")->Arg(640)->Arg(1280);

} // namespace
} // namespace blx
