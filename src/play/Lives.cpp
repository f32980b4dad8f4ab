// Lives and level advance: losing a life, moving on to another level, and the life icons.
#include "display/Images.h"
#include "display/Palette.h"
#include "display/SpriteSlots.h"
#include "play/Play.h"

namespace blx {
namespace {

// Twenty falling tones, 1000 Hz down to 620 Hz.
void LostLifeSound(Game& g)
{
    for (int k = 0; k < 20; ++k)
        g.pc.PlayTone(1000 - 20 * k, 0.2);
}

} // namespace

// One life less: the game ends, or ball 1 goes back on the paddle and play goes on in the same level
// from the first step of the frame loop.
Screen LoseLife(Game& g)
{
    if (g.SoundMode == 2)
        LostLifeSound(g);
    g.Lives = Int(g.Lives - 1);
    if (g.Lives < 1) {
        FadeOutToBlack(g);
        return Screen::GameOver;
    }
    g.PaddleDelta = 0;
    g.BallBoost[1] = 0;
    g.ReverseControls = 0;
    if (const Screen s = DrawLives(g); s != Screen::Continue)
        return s;
    if (g.CapsuleFalling == 1)
        EraseCapsule(g);
    g.BonusBallY = 0;
    g.BonusBallFalling = 0;
    g.FallingToken = 0;
    g.CapsuleFalling = 0;
    g.BallSpeed = 2;
    g.BallUp[1] = 1;
    g.BallLeft[1] = 0;
    g.BallActive[1] = 1;
    g.BallStuck[1] = 1;
    g.BallActive[2] = 0;
    g.BallActive[3] = 0;
    EraseBalls(g);
    ErasePaddle(g);
    return Screen::Continue;
}

// Flashes to white, resets the level's play state and goes on to the next level (the caller sets
// Level first when it wants another one).
Screen AdvanceLevel(Game& g)
{
    FlashToWhite(g);
    for (int i = 1; i <= LevelBricks; ++i)
        g.BrickGone[i] = 0;
    g.BallUp[1] = 1;
    g.BallLeft[1] = 0;
    g.BallBoost[1] = 0;
    g.BallStuck[1] = 1;
    g.BallActive[1] = 1;
    g.BallActive[2] = 0;
    g.BallActive[3] = 0;
    g.BallSpeed = 2;
    g.PaddleDelta = 0;
    g.CapsuleFalling = 0;
    g.ReverseControls = 0;
    g.BricksCleared = 0;
    g.BonusBallY = 0;
    g.BonusBallFalling = 0;
    g.FallingToken = 0;
    g.Level = Int(g.Level + 1);
    return Screen::StartLevel;
}

// Ends the game when no life is left; otherwise shows up to nine life icons.
Screen DrawLives(Game& g)
{
    if (g.Lives <= 0)
        return Screen::GameOver;
    if (g.Lives >= 9)
        g.Lives = 9;
    for (int k = 1; k <= LifeSlots; ++k)
        PutSprite(g, LifeSlotX(k), LifeSlotY, g.LifeSlotBackgrounds, k, DrawMode::Opaque);
    for (int k = 1; k <= g.Lives; ++k)
        PutSprite(g, LifeSlotX(k), LifeSlotY, g.ObjectSprites, BallImage, DrawMode::Opaque);
    return Screen::Continue;
}

} // namespace blx
