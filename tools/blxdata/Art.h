// The pictures of the data set, each drawn by our own code.
#pragma once
#include "Canvas.h"
#include "Formats.h"

#include <string>

namespace blxdata {

// "set1.ark": ten brick sets in 80 x 45 cells, the bonus-ball icon, the tokens and the password box.
blxkit::Picture SpriteSheet();

// The level backgrounds: walls, score bar, token slots, side panel and the play field's own picture.
constexpr int BackgroundCount = 10;
std::string BackgroundName(int k); // k = 1..10: "bg01.ark" ...
blxkit::Picture Background(int k);

// The screens with their own palettes.
struct Screen
{
    blxkit::Picture picture;
    blxkit::Palette palette;
};
Screen TitleScreen();
blxkit::Picture TitleFont(); // "lemfont.fnt": 16 rows of 6 x 8 glyphs under the title palette
blxkit::Picture OptionsScreen();
blxkit::Picture HighScoreScreen();
Screen GameOverScreen();
Screen EndingScreen();
Screen IntroLogo();
Screen IntroScene();

// Shared drawing pieces.
void DrawToken(blxkit::Canvas& c, int x, int y, int k); // token k = 0..4 (B, O, N, U, S), 15 x 12
void DrawBigText(blxkit::Canvas& c, int x, int y, const std::string& text, int scale, int first, int count,
                 int outline, int shadow);

} // namespace blxdata
