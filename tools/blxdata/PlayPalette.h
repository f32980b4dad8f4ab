// The colour plan of "pal.hok", shared by the sprite sheet, the level backgrounds, options and high scores.
#pragma once
#include "Canvas.h"

namespace blxdata {

namespace pal {
constexpr int Black = 0;
constexpr int Grey = 1;          // 1..5: near black to mid grey
constexpr int OptionsBack = 6;   // the options screen's background, where its decorations move
constexpr int LightGrey = 7;     // 7, 8
constexpr int OptionsCircle = 9; // the swinging circles of the options screen
constexpr int White = 10;
constexpr int Gold = 11;  // 11 light, 12, 13 dark
constexpr int Red = 14;   // 14 light, 15 dark
constexpr int Score = 16; // 16..41: the score, level digits and floor colours, a smooth ramp
constexpr int ScoreCount = 26;
constexpr int Metal = 42;     // 42..49: steel, dark to light
constexpr int Star = 50;      // with 16 and 30 the star colours of the options screen
constexpr int Ball = 51;      // 51..53 ball shading, dark to light
constexpr int PaddleRed = 54; // 54..58 paddle ends, dark to light
constexpr int Glow = 59;      // 59..63: pale blue glow, dark to light
constexpr int Hue = 64;       // 12 hues of 6 shades: Hue + 6 * hue + shade
constexpr int HueCount = 12;
constexpr int Backs = 136;    // 10 background ramps of 8, dark to light
constexpr int Wall = 216;     // 216..223: steel-blue frame, dark to light
constexpr int Panel = 224;    // 224..231: slate side panel, dark to light
constexpr int Wood = 232;     // 232..239
constexpr int Stone = 240;    // 240..247
constexpr int GoldRamp = 248; // 248..254
constexpr int HighScoreText = 255;
} // namespace pal

// The hues, in the order of pal::Hue.
enum HueName
{
    Red,
    Orange,
    Yellow,
    Lime,
    Green,
    Teal,
    Cyan,
    Azure,
    Blue,
    Violet,
    Magenta,
    Pink
};

// Six shades of one colour: 0 deep shadow, 1 shadow, 2 body, 3 light, 4 highlight, 5 glint.
struct Shades
{
    int s[6];
    int operator[](int k) const { return s[k]; }
};
Shades HueShades(int hue);
// Six shades taken from an 8-colour ramp (dark to light).
Shades RampShades(int first);

blxkit::Palette PlayPalette();

} // namespace blxdata
