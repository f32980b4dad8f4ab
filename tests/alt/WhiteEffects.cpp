// The palette effects in blxalt: the white effects with their 22 steps, the black ones unchanged. The
// levels a step sends are read off the colour table at a retrace that falls in the wait after it.
#include "Harness.h"
#include "display/Palette.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace blx {
namespace {

using test::TestMachine;
using Rgb = Vga::Rgb;

// Palette entries of the fixture: black, a dark colour, white, and colours just below white.
constexpr int Black = 1, Dark = 2, White = 3, NearWhite = 4;

void SetPalette(Game& g, int n, Rgb rgb)
{
    g.PaletteRed[n] = g.LoadedRed[n] = rgb[0];
    g.PaletteGreen[n] = g.LoadedGreen[n] = rgb[1];
    g.PaletteBlue[n] = g.LoadedBlue[n] = rgb[2];
}

TEST(WhiteEffects, StepsAndLevels)
{
    struct Expect
    {
        int step, entry;
        Rgb rgb;
    };
    const struct
    {
        const char* name;
        void (*effect)(Game&);
        int steps;
        Rgb nearWhite;
        std::vector<Expect> levels;
    } cases[] = {
        {"FlashToWhite",
         FlashToWhite,
         22,
         {62, 61, 60},
         {{1, Black, {3, 3, 4}},
          {1, Dark, {13, 23, 34}},
          {1, NearWhite, {63, 63, 63}},
          {1, White, {63, 63, 63}},
          {16, Black, {48, 48, 63}},
          {20, Black, {60, 60, 63}},
          {21, Black, {63, 63, 63}},
          {22, Black, {63, 63, 63}},
          {22, Dark, {63, 63, 63}}}},
        {"FadeInFromWhite",
         FadeInFromWhite,
         22,
         {60, 60, 61},
         {{1, Black, {59, 59, 60}},
          {1, Dark, {59, 59, 60}},
          {1, NearWhite, {60, 60, 61}},
          {1, White, {63, 63, 63}},
          {15, Black, {3, 3, 18}},
          {16, Black, {0, 0, 15}},
          {20, Black, {0, 0, 3}},
          {21, Black, {0, 0, 0}},
          {22, Dark, {10, 20, 30}},
          {22, NearWhite, {60, 60, 61}}}},
        {"FadeInFromBlack",
         FadeInFromBlack,
         63,
         {62, 61, 60},
         {{1, Black, {0, 0, 0}},
          {1, Dark, {1, 1, 1}},
          {62, White, {62, 62, 62}},
          {63, White, {63, 63, 63}},
          {63, Dark, {10, 20, 30}}}},
        {"FadeOutToBlack",
         FadeOutToBlack,
         63,
         {62, 61, 60},
         {{1, White, {62, 62, 62}}, {1, Dark, {9, 19, 29}}, {62, White, {1, 1, 1}}, {63, White, {0, 0, 0}}}},
    };
    for (const auto& c : cases) {
        TestMachine m;
        Game& g = m.g();
        SetPalette(g, Black, {0, 0, 0});
        SetPalette(g, Dark, {10, 20, 30});
        SetPalette(g, White, {63, 63, 63});
        SetPalette(g, NearWhite, c.nearWhite);
        // Half delays of more than a frame: a retrace falls into the wait after every step.
        g.Alt.DelayCount = 8000;

        const uint64_t base = m.pc.Video().DacWrites();
        std::map<int, std::array<Rgb, 256>> afterStep;
        m.host.onRetrace = [&](Pc& pc, uint64_t) {
            const uint64_t writes = pc.Video().DacWrites() - base;
            if (writes % 768 == 0)
                afterStep.emplace(int(writes / 768), pc.Video().Dac());
        };
        c.effect(g);
        m.host.onRetrace = nullptr;

        EXPECT_EQ(m.pc.Video().DacWrites() - base, uint64_t(c.steps) * 768) << c.name << ": steps";
        for (int step = 1; step <= c.steps; ++step)
            EXPECT_TRUE(afterStep.count(step)) << c.name << ": no wait after step " << step;
        for (const auto& e : c.levels) {
            if (afterStep.count(e.step)) {
                EXPECT_EQ(afterStep[e.step][e.entry], e.rgb)
                    << c.name << ", step " << e.step << ", entry " << e.entry;
            }
        }
        EXPECT_EQ(g.PaletteRed, g.LoadedRed) << c.name << ": the palette is as loaded afterwards";
        EXPECT_EQ(g.PaletteBlue, g.LoadedBlue) << c.name;
    }
}

} // namespace
} // namespace blx
