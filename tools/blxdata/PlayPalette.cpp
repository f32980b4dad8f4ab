/*
 * Fills the 256 play colours, with components from 0 to 63, into the slots named in namespace pal,
 * and picks six-step shade sets out of them for the drawing code. The slots do not overlap and
 * together cover 0 to 255, so the calls in PlayPalette may stand in any order, but resizing one
 * range means moving its neighbours.
 */
#include "PlayPalette.h"

namespace blxdata {

using blxkit::Rgb;

namespace {

// Must stay in the order of HueName, whose values index it.
const Rgb HueColours[pal::HueCount] = {
    {63, 10, 8}, {63, 34, 4},  {63, 58, 8},  {38, 63, 8},  {10, 54, 14}, {4, 50, 42},
    {8, 56, 63}, {18, 38, 63}, {20, 20, 63}, {42, 18, 63}, {60, 12, 54}, {63, 30, 44},
};

Rgb Scale(Rgb c, double f)
{
    // Adding 0.5 before the cut to int rounds to nearest, which holds for the non-negative values
    // used here.
    return {int(c.r * f + 0.5), int(c.g * f + 0.5), int(c.b * f + 0.5)};
}
Rgb Mix(Rgb a, Rgb b, double t)
{
    return {int(a.r + (b.r - a.r) * t + 0.5), int(a.g + (b.g - a.g) * t + 0.5),
            int(a.b + (b.b - a.b) * t + 0.5)};
}

} // namespace

Shades HueShades(int hue)
{
    // Hue 11 gives 130..135, ending just below pal::Backs.
    int b = pal::Hue + 6 * hue;
    return {{b, b + 1, b + 2, b + 3, b + 4, b + 5}};
}

Shades RampShades(int first)
{
    // Leaves out ramp steps 2 and 4: from 224 it gives 224, 225, 227, 229, 230 and 231.
    return {{first, first + 1, first + 3, first + 5, first + 6, first + 7}};
}

blxkit::Palette PlayPalette()
{
    blxkit::PaletteBuilder p;
    p.Set(pal::Black, {0, 0, 0});
    p.Ramp(pal::Grey, 5, {5, 5, 7}, {34, 34, 40});
    p.Set(pal::OptionsBack, {3, 5, 16});
    p.Set(pal::LightGrey, {44, 44, 50});
    p.Set(pal::LightGrey + 1, {54, 54, 58});
    p.Set(pal::OptionsCircle, {36, 54, 63}); // the circles are thin lines: a bright glow
    p.Set(pal::White, {63, 63, 63});
    p.Ramp(pal::Gold, 3, {63, 56, 24}, {40, 26, 4});
    p.Ramp(pal::Red, 2, {63, 22, 16}, {38, 6, 6});
    p.Ramps(pal::Score, pal::ScoreCount,
            {{63, 22, 6}, {63, 44, 0}, {63, 62, 12}, {30, 63, 30}, {14, 58, 63}});
    p.Ramp(pal::Metal, 8, {9, 10, 13}, {58, 60, 63});
    p.Set(pal::Star, {52, 58, 63});
    p.Set(pal::Ball, {30, 32, 40});
    p.Set(pal::Ball + 1, {46, 48, 56});
    p.Set(pal::Ball + 2, {56, 58, 63});
    p.Ramp(pal::PaddleRed, 5, {28, 2, 4}, {63, 36, 30});
    p.Ramp(pal::Glow, 5, {10, 20, 40}, {44, 56, 63});
    // Four shades scale the hue towards black and two blend it towards white. Red {63, 10, 8} has
    // the body shade {44, 7, 6}.
    for (int h = 0; h < pal::HueCount; ++h) {
        Rgb c = HueColours[h];
        int b = pal::Hue + 6 * h;
        p.Set(b, Scale(c, 0.26));
        p.Set(b + 1, Scale(c, 0.48));
        p.Set(b + 2, Scale(c, 0.70));
        p.Set(b + 3, Scale(c, 0.88));
        p.Set(b + 4, Mix(c, {63, 63, 63}, 0.30));
        p.Set(b + 5, Mix(c, {63, 63, 63}, 0.68));
    }
    const Rgb backs[10][2] = {
        {{1, 3, 10}, {14, 22, 42}}, {{5, 2, 9}, {32, 18, 42}}, {{0, 5, 3}, {10, 36, 22}},
        {{7, 2, 2}, {42, 17, 12}},  {{1, 0, 6}, {30, 14, 44}}, {{0, 5, 7}, {10, 34, 38}},
        {{5, 3, 1}, {38, 24, 12}},  {{0, 3, 9}, {8, 30, 46}},  {{3, 3, 4}, {30, 30, 34}},
        {{7, 4, 0}, {46, 34, 10}},
    };
    for (int k = 0; k < 10; ++k)
        p.Ramp(pal::Backs + 8 * k, 8, backs[k][0], backs[k][1]);
    p.Ramps(pal::Wall, 8, {{3, 4, 8}, {16, 20, 30}, {34, 40, 50}, {54, 58, 63}});
    p.Ramp(pal::Panel, 8, {2, 3, 6}, {24, 28, 38});
    p.Ramps(pal::Wood, 8, {{10, 5, 2}, {30, 17, 7}, {50, 34, 18}, {60, 48, 30}});
    p.Ramps(pal::Stone, 8, {{10, 9, 7}, {30, 28, 22}, {48, 45, 38}, {62, 60, 54}});
    // Seven steps, not eight, because 255 belongs to HighScoreText.
    p.Ramps(pal::GoldRamp, 7, {{22, 12, 0}, {48, 34, 4}, {63, 54, 16}, {63, 63, 44}});
    p.Set(pal::HighScoreText, {63, 63, 44});
    return p.palette;
}

} // namespace blxdata
