#include "Art.h"
#include "PlayPalette.h"

namespace blxdata {
Screen TitleScreen() { return {blxkit::Picture{}, PlayPalette()}; }
blxkit::Picture TitleFont() { blxkit::Picture p; p.rows = 16; p.pixels.assign(5120, 0); return p; }
blxkit::Picture OptionsScreen() { return {}; }
blxkit::Picture HighScoreScreen() { return {}; }
Screen GameOverScreen() { return {blxkit::Picture{}, PlayPalette()}; }
Screen EndingScreen() { return {blxkit::Picture{}, PlayPalette()}; }
Screen IntroLogo() { return {blxkit::Picture{}, PlayPalette()}; }
Screen IntroScene() { return {blxkit::Picture{}, PlayPalette()}; }
}
