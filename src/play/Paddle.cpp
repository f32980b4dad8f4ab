// The paddle: a 40 x 5 sprite on row 180 whose left edge is MouseX; how the mouse moves it, how fast
// it is judged to move, the reversed controls, and drawing it over a saved background.
#include "display/Images.h"
#include "display/SpriteSlots.h"
#include "play/Play.h"
#include "state/Seams.h"

#include <cstdlib>

namespace blx {

// Keeps the paddle position of the frame before, then reads the mouse into MouseX, MouseY, MouseButtons.
void ReadPaddle(Game& g)
{
    g.PrevPaddleX = g.MouseX;
    ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
}

// Clamps the pointer into the paddle's range, classifies the paddle's speed and mirrors it when the
// controls are reversed.
void PaddleInput(Game& g)
{
    if (g.MouseX < PaddleLeftmost)
        g.MouseX = PaddleLeftmost;
    if (g.MouseX >= PaddleRightmost)
        g.MouseX = PaddleRightmost;
    g.PaddleDelta = Int(std::abs(g.MouseX - g.PrevPaddleX));
    for (int i = 1; i <= 3; ++i) {
        g.PaddleSpeedClass[i] = 0;
        if (g.PaddleDelta > 5)
            g.PaddleSpeedClass[i] = 1;
        if (g.PaddleDelta > 12)
            g.PaddleSpeedClass[i] = 2;
    }
    if (g.ReverseControls == 1)
        MirrorPaddle(g);
}

// Reversed controls: 21..161 maps onto 161..21.
void MirrorPaddle(Game& g)
{
    g.MouseX = Int(PaddleLeftmost + PaddleRightmost - g.MouseX);
}

// Saves the screen under the paddle (one column and two rows more than the image), then draws it.
void DrawPaddle(Game& g)
{
    CaptureSprite(g, g.MouseX, PaddleRow, g.MouseX + PaddleWidth, PaddleRow + PaddleHeight + 1,
                  g.ObjectSprites, UnderPaddle);
    PutSprite(g, g.MouseX, PaddleRow, g.ObjectSprites, PaddleImage, DrawMode::Opaque);
}

// Puts the saved background back under the paddle. A paddle is only ever drawn within its range; a
// MouseX that another screen's mouse read left outside the screen has nothing to erase.
void ErasePaddle(Game& g)
{
    if (g.MouseX < 0 || g.MouseX + PaddleWidth + 1 > ScreenWidth)
        return;
    PutSprite(g, g.MouseX, PaddleRow, g.ObjectSprites, UnderPaddle, DrawMode::Opaque);
}

} // namespace blx
