// Bricks and scoring: the once-a-frame search for a ball that overlaps a standing brick, removing and
// scoring it, the hit sound, the capsule and token drops, and the bounce.
#include "display/Images.h"
#include "display/SpriteSlots.h"
#include "play/Play.h"

namespace blx {
namespace {

// Takes everything that moves off the screen before a brick is removed.
void TakeOffMovers(Game& g)
{
    for (int k = 1; k <= 3; ++k)
        if (g.BallActive[k] == 1)
            PutSprite(g, g.BallX[k], g.BallY[k], g.BallBackgrounds, k, DrawMode::Opaque);
    if (g.CapsuleFalling == 1 && g.CapsuleType > 0)
        PutSprite(g, g.CapsuleX, g.CapsuleY, g.ObjectSprites, UnderCapsule, DrawMode::Opaque);
    if (g.BonusBallFalling == 1)
        PutSprite(g, BonusBallX, g.BonusBallY, g.FallingBackgrounds, UnderBonusBall, DrawMode::Opaque);
    if (g.FallingToken > 1)
        PutSprite(g, g.TokenX, g.TokenY, g.FallingBackgrounds, UnderToken, DrawMode::Opaque);
}

// After the brick is gone: the capsule and ball j back on top, and fresh backgrounds under the items.
void PutBackMovers(Game& g, int j)
{
    if (g.CapsuleFalling == 1 && g.CapsuleType > 0) {
        CaptureSprite(g, g.CapsuleX, g.CapsuleY, g.CapsuleX + BrickWidth - 1, g.CapsuleY + BrickHeight - 1,
                      g.ObjectSprites, UnderCapsule);
        PutSprite(g, g.CapsuleX, g.CapsuleY, g.CapsuleSprites, g.CapsuleType, DrawMode::Opaque);
    }
    CaptureSprite(g, g.BallX[j], g.BallY[j], g.BallX[j] + 4, g.BallY[j] + 4, g.BallBackgrounds, j);
    PutSprite(g, g.BallX[j], g.BallY[j], g.ObjectSprites, BallImage, DrawMode::Opaque);
    if (g.FallingToken > 1)
        CaptureSprite(g, g.TokenX, g.TokenY, g.TokenX + TokenWidth - 1, g.TokenY + TokenHeight - 1,
                      g.FallingBackgrounds, UnderToken);
    if (g.BonusBallFalling == 1)
        CaptureSprite(g, BonusBallX, g.BonusBallY, BonusBallRight, g.BonusBallY + BonusBallSize - 1,
                      g.FallingBackgrounds, UnderBonusBall);
}

// A breakable brick may start a capsule (one in five) or else a token (one in ten) falling from its place.
void DropItems(Game& g, int i)
{
    if (g.CapsuleFalling == 0 && g.BrickHard[i] == 0)
        g.Bricks.CapsuleRoll = Int(RandomInt(g, 5));
    if (g.Bricks.CapsuleRoll == 1) {
        g.CapsuleFalling = 1;
        g.CapsuleX = g.BrickX[i];
        g.CapsuleY = g.BrickY[i];
        g.Bricks.CapsuleRoll = 0;
        return;
    }
    if (g.FallingToken < 2 && g.BrickHard[i] == 0)
        g.Bricks.TokenRoll = Int(RandomInt(g, 10));
    if (g.Bricks.TokenRoll == 2) {
        g.FallingToken = Int(RandomInt(g, 5) + 2);
        g.Bricks.TokenRoll = 0;
        g.TokenX = g.BrickX[i];
        g.TokenY = g.BrickY[i];
        DrawFallingToken(g);
    }
}

} // namespace

// Finds the first ball, in brick order and then ball order, whose centre lies in the box around a
// standing brick; removes and scores a breakable brick and turns the ball. A hit that turns the ball
// ends the search, so at most one bounce happens a frame.
void CheckBricks(Game& g)
{
    for (int i = 1; i <= LevelBricks; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (g.BallActive[j] != 1 || g.BrickGone[i] != 0)
                continue;
            const int cx = g.BallX[j] + 2, cy = g.BallY[j] + 2;
            const int x0 = g.BrickX[i], y0 = g.BrickY[i];
            if (!(x0 - 3 < cx && cx < x0 + 23 && y0 - 3 < cy && cy < y0 + 13))
                continue;

            TakeOffMovers(g);
            if (g.SoundMode == 2) {
                if (g.BrickHard[i] == 1)
                    g.pc.PlayTone(500, 0.5);
                else if (g.BrickHard[i] == 0)
                    g.pc.PlayTone(1000, 0.5);
            }
            if (g.BrickHard[i] == 0) {
                g.BricksCleared = Int(g.BricksCleared + 1);
                g.BrickGone[i] = 1;
                PutSprite(g, x0, y0, g.BrickBackgrounds, i, DrawMode::Opaque);
                g.Score = Int(g.Score + 3);
            }
            PutBackMovers(g, j);
            DropItems(g, i);

            const int s = g.BallSpeed;
            if (cy > y0 + 9 - s) {
                g.BallUp[j] = 0; // the underside
                return;
            }
            if (cy < y0 + s) {
                g.BallUp[j] = 1; // the top
                return;
            }
            if (cx > x0 + 19 - s) {
                g.BallLeft[j] = 0; // the right side
                return;
            }
            if (cx < x0 + s) {
                g.BallLeft[j] = 1; // the left side
                return;
            }
            // The centre is deep inside the brick: the ball goes on unturned and the search goes on.
        }
    }
}

} // namespace blx
