// The stars of the options screen: three layers rising at speeds 1, 2 and 3 through rows 110..171,
// shown only over the background colour and put back pixel by pixel after each frame's wait.
#include "display/Images.h"
#include "screens/Screens.h"
#include "state/Seams.h"

#include <algorithm>

namespace blx {
namespace {

constexpr int Background = 6;

// The stars in use: StarCount, never more than the star arrays hold.
int Stars(const Game& g)
{
    return std::clamp(int(g.StarCount), 0, OptionsState::StarSlots - 1);
}

Int RandomX(Game& g)
{
    return Int(Random(g) * 320.0f);
}

} // namespace

// Scatters the stars over the band and gives each layer its speed and colour.
void InitStars(Game& g)
{
    const int n = Stars(g), layer = g.StarLayerSize;
    for (int i = 1; i <= n; ++i) {
        g.Options.StarX[i] = RandomX(g);
        g.Options.StarY[i] = Int(Int(Random(g) * 61.0f) + 110);
    }
    for (int i = 1; i <= n; ++i) {
        const int speed = i <= layer ? 1 : i <= 2 * layer ? 2 : 3;
        static constexpr Int Colours[] = {0, 16, 30, 50};
        g.Options.StarSpeed[i] = Int(speed);
        g.Options.StarColour[i] = Colours[speed];
    }
}

// Moves the stars up, draws them where the background shows, waits one frame and puts the pixels back.
void StarsFrame(Game& g)
{
    const int n = Stars(g);
    for (int i = 1; i <= n; ++i) {
        g.Options.StarY[i] = Int(g.Options.StarY[i] - g.Options.StarSpeed[i]);
        if (g.Options.StarY[i] < 110) {
            g.Options.StarY[i] = 171;
            g.Options.StarX[i] = RandomX(g);
        }
    }
    for (int i = 1; i <= n; ++i) {
        g.Options.StarUnder[i] = Int(GetPixel(g, g.Options.StarX[i], g.Options.StarY[i]));
        if (g.Options.StarUnder[i] == Background)
            SetPixel(g, g.Options.StarX[i], g.Options.StarY[i], g.Options.StarColour[i]);
    }
    FrameDelay(g);
    // From the last star back, so a pixel two stars share gets its own colour back.
    for (int i = n; i >= 1; --i)
        SetPixel(g, g.Options.StarX[i], g.Options.StarY[i], g.Options.StarUnder[i]);
}

} // namespace blx
