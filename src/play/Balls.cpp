// The balls: up to three 5 x 5 sprites on fixed diagonals, moved a whole number of pixels a frame on
// each axis; the bounces off walls, ceiling, paddle and safety floor, the multi-ball spawn, and drawing
// them over saved backgrounds.
#include "display/Images.h"
#include "display/SpriteSlots.h"
#include "play/Play.h"

namespace blx {
namespace {

void SaveUnderBall(Game& g, int i)
{
    CaptureSprite(g, g.BallX[i], g.BallY[i], g.BallX[i] + 4, g.BallY[i] + 4, g.BallBackgrounds, i);
}

} // namespace

// Whether ball i's 5 x 5 square lies wholly on the screen. Only there can it have been drawn: a ball
// lost below the last row, or one placed on the paddle from a pointer that another screen's mouse
// read left far right, has nothing on the screen to save or put back.
bool BallOnScreen(const Game& g, int i)
{
    return g.BallX[i] >= 0 && g.BallX[i] + BallSize <= ScreenWidth && g.BallY[i] >= 0 &&
           g.BallY[i] + BallSize <= ScreenHeight;
}

// Places every ball that rides on the paddle (in play or not) at its offset from the paddle position
// of the frame before.
void PlaceStuckBalls(Game& g)
{
    for (int i = 1; i <= 3; ++i) {
        if (g.BallStuck[i] != 1)
            continue;
        g.BallX[i] = Int(g.BallOffset[i] + g.MouseX);
        g.BallY[i] = BallRestRow;
    }
}

// Moves every ball in play by one frame, saves what lies under each, then draws them all.
void MoveBalls(Game& g)
{
    for (int i = 1; i <= 3; ++i) {
        if (g.BallActive[i] != 1)
            continue;
        // Paddle contact, on the position before the move; the paddle never turns a ball sideways.
        if (g.MouseX < g.BallX[i] && g.BallX[i] < g.MouseX + PaddleWidth && BallRestRow < g.BallY[i] &&
            g.BallY[i] < g.MouseY + 181) {
            if (g.CatchMode == 1) {
                g.BallStuck[i] = 1;
                g.BallOffset[i] = Int(g.BallX[i] - g.MouseX);
            }
            g.BallUp[i] = 1;
            g.BallY[i] = BallRestRow;
            g.BallBoost[i] = 0;
            if (g.PaddleSpeedClass[i] == 1)
                g.BallBoost[i] = 2;
            if (g.PaddleSpeedClass[i] == 2)
                g.BallBoost[i] = 4;
        }
        const Int dx = Int(g.BallBoost[i] + g.BallSpeed);
        g.BallX[i] = Int(g.BallLeft[i] == 0 ? g.BallX[i] + dx : g.BallX[i] - dx);
        g.BallY[i] = Int(g.BallUp[i] == 0 ? g.BallY[i] + g.BallSpeed : g.BallY[i] - g.BallSpeed);
        // A lost ball still runs the remaining steps, but is no longer drawn or moved.
        if (g.BallY[i] > BallLostBelow)
            g.BallActive[i] = 0;
        if (g.FloorOn == 1 && g.BallY[i] > BallOnFloor) {
            g.BallY[i] = BallOnFloor;
            g.BallUp[i] = 1;
        }
        if (g.BallY[i] <= Ceiling) {
            g.BallY[i] = Ceiling;
            g.BallUp[i] = 0;
        }
        if (g.BallX[i] > RightWall) {
            g.BallX[i] = RightWall;
            g.BallLeft[i] = 1;
        }
        if (g.BallX[i] < LeftWall) {
            g.BallX[i] = LeftWall;
            g.BallLeft[i] = 0;
        }
        // A lost ball that SpawnBalls brought back at a lost ball 1's place can be lost below the
        // last row.
        if (BallOnScreen(g, i))
            SaveUnderBall(g, i);
    }
    // Every background is saved before any ball is drawn, so balls never save each other.
    for (int i = 1; i <= 3; ++i)
        if (g.BallActive[i] == 1)
            PutSprite(g, g.BallX[i], g.BallY[i], g.ObjectSprites, BallImage, DrawMode::Opaque);
}

// Brings every ball that is out of play back in at ball 1's position, keeping its own directions.
void SpawnBalls(Game& g)
{
    for (int i = 1; i <= 3; ++i) {
        if (g.BallActive[i] != 0)
            continue;
        g.BallActive[i] = 1;
        g.BallX[i] = g.BallX[1];
        g.BallY[i] = g.BallY[1];
    }
}

// Puts back the background under every ball in play, last drawn first, then saves it again.
void EraseBalls(Game& g)
{
    for (int i = 3; i >= 1; --i)
        if (g.BallActive[i] == 1 && BallOnScreen(g, i))
            PutSprite(g, g.BallX[i], g.BallY[i], g.BallBackgrounds, i, DrawMode::Opaque);
    for (int i = 1; i <= 3; ++i)
        if (g.BallActive[i] == 1 && BallOnScreen(g, i))
            SaveUnderBall(g, i);
}

} // namespace blx
