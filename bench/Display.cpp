// The display services against plain copies of the same bytes: a 20 x 10 sprite opaque and by
// exclusive-or, the title's 319 x 9 scroll band captured and put back one pixel over, one fade step.
#include "Harness.h"
#include "display/Images.h"
#include "display/Palette.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace blx {
namespace {

struct Bench
{
    test::TestMachine m;
    Game& g = m.g();
    SpriteSheet brick{51, 1};
    SpriteSheet band{802, 1};
    Bench()
    {
        SetGraphicsMode(g);
        for (int i = 0; i < 64000; ++i)
            g.pc.VideoMemory()[i] = uint8_t(i * 13);
        CaptureSprite(g, 10, 10, 29, 19, brick, 1);
    }
};

void PutSpriteOpaque(benchmark::State& state)
{
    Bench b;
    int x = 0;
    for (auto _ : state) {
        PutSprite(b.g, x, 100, b.brick, 1, DrawMode::Opaque);
        x = (x + 1) % 300;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(PutSpriteOpaque);

void PutSpriteXor(benchmark::State& state)
{
    Bench b;
    int x = 0;
    for (auto _ : state) {
        PutSprite(b.g, x, 100, b.brick, 1, DrawMode::Xor);
        x = (x + 1) % 300;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(PutSpriteXor);

// What the two above are held against: ten rows of twenty bytes copied, the width known only when
// running, as for any sprite.
void CopySpriteBytes(benchmark::State& state)
{
    Bench b;
    const uint8_t* image = b.brick.Slot(1) + 4;
    int x = 0, w = 20, h = 10;
    benchmark::DoNotOptimize(w);
    benchmark::DoNotOptimize(h);
    for (auto _ : state) {
        uint8_t* screen = b.g.pc.VideoMemory() + 100 * 320 + x;
        for (int r = 0; r < h; ++r)
            std::memcpy(screen + r * 320, image + r * w, size_t(w));
        x = (x + 1) % 300;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(CopySpriteBytes);

// The scroller's step: the band without its first column captured, then put back one pixel left.
void ScrollBandCaptureAndPut(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        CaptureSprite(b.g, 1, 190, 319, 198, b.band, 1);
        PutSprite(b.g, 0, 190, b.band, 1, DrawMode::Opaque);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * 319 * 9);
}
BENCHMARK(ScrollBandCaptureAndPut);

void CopyScrollBandBytes(benchmark::State& state)
{
    Bench b;
    std::vector<uint8_t> saved(319 * 9);
    for (auto _ : state) {
        uint8_t* screen = b.g.pc.VideoMemory() + 190 * 320;
        for (int r = 0; r < 9; ++r)
            std::memcpy(saved.data() + r * 319, screen + r * 320 + 1, 319);
        for (int r = 0; r < 9; ++r)
            std::memcpy(screen + r * 320, saved.data() + r * 319, 319);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * 319 * 9);
}
BENCHMARK(CopyScrollBandBytes);

// One fade step: 256 entries updated and sent (1024 port writes), then the retrace wait, whose time
// the test host skips at once. Counted per step.
void FadeStep(benchmark::State& state)
{
    Bench b;
    b.m.WriteFile("pal.hok", std::vector<uint8_t>(768, 40));
    b.g.PaletteFileName = "pal.hok";
    LoadPalette(b.g);
    for (auto _ : state) {
        FadeInFromBlack(b.g);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 63);
}
BENCHMARK(FadeStep);

// What a step is held against: its 1024 port writes alone.
void DacWritesOfAStep(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        for (int n = 0; n < 256; ++n) {
            b.g.pc.Out(0x3C8, uint8_t(n));
            b.g.pc.Out(0x3C9, 1);
            b.g.pc.Out(0x3C9, 2);
            b.g.pc.Out(0x3C9, 3);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(DacWritesOfAStep);

} // namespace
} // namespace blx
