// Bonus items and timed effects: the falling capsules with their ten effects, the five tokens and
// their prize, the bonus ball, the safety floor and catch mode.
#include "display/Images.h"
#include "display/SpriteSlots.h"
#include "play/Play.h"

#include <cmath>

namespace blx {
namespace {

constexpr Int EffectFrames = 870; // the floor and catch mode after a toggle
constexpr Int SlowFrames = 800;

void ClearCapsule(Game& g)
{
    g.CapsuleFalling = 0;
    g.CapsuleType = 0;
    g.CapsuleChosen = 0;
}

// What a caught capsule does. Continue: the frame goes on; anything else leaves it.
Screen CapsuleEffect(Game& g)
{
    switch (g.CapsuleType) {
    case 1: // slow ball, for a while
        if (g.BallSpeed > 1) {
            g.ReverseControls = 0;
            g.BallSpeed = Int(g.BallSpeed - 1);
            g.SlowTimer = SlowFrames;
        }
        break;
    case 2: // faster ball
        if (g.BallSpeed < 4) {
            g.ReverseControls = 0;
            g.BallSpeed = Int(g.BallSpeed + 1);
        }
        break;
    case 3: // a life less
        g.ReverseControls = 0;
        g.Lives = Int(g.Lives - 1);
        if (const Screen s = DrawLives(g); s != Screen::Continue)
            return s;
        break;
    case 4: // the next level
        g.ReverseControls = 0;
        ClearCapsule(g);
        return AdvanceLevel(g);
    case 5: // a life more
        if (g.Lives <= 9) {
            g.ReverseControls = 0;
            g.Lives = Int(g.Lives + 1);
            if (const Screen s = DrawLives(g); s != Screen::Continue)
                return s;
        }
        break;
    case 6: // two levels on
        g.ReverseControls = 0;
        ClearCapsule(g);
        g.Level = Int(g.Level + 1);
        return AdvanceLevel(g);
    case 7: // reversed controls, on or off
        g.ReverseControls = g.ReverseControls == 0 ? 1 : 0;
        break;
    case 8:
        g.ReverseControls = 0;
        g.Score = Int(g.Score + 100);
        break;
    case 9:
        g.ReverseControls = 0;
        g.Score = Int(g.Score + 80);
        break;
    case 10:
        g.ReverseControls = 0;
        g.Score = Int(g.Score + RandomInt(g, 150));
        break;
    default:
        break;
    }
    return Screen::Continue;
}

// The prize for all five tokens: the floor, catch mode or every lost ball back; then 500 points.
void TokenPrize(Game& g)
{
    const int r = RandomInt(g, 4);
    if (r == 0) {
        ToggleFloor(g);
    } else if (r == 1) {
        ToggleCatchMode(g);
        g.CatchTimer = EffectFrames;
    } else {
        EraseBalls(g);
        SpawnBalls(g);
        MoveBalls(g);
    }
    g.Score = Int(g.Score + 500);
    ClearTokenSlots(g);
    for (int t = 1; t <= 5; ++t)
        g.TokensHeld[t] = 0.0f;
}

} // namespace

// Takes the falling capsule off the screen, with the balls over it first.
void EraseCapsule(Game& g)
{
    if (g.CapsuleType < 1)
        return;
    for (int i = 3; i >= 1; --i)
        if (g.BallActive[i] == 1 && BallOnScreen(g, i))
            PutSprite(g, g.BallX[i], g.BallY[i], g.BallBackgrounds, i, DrawMode::Opaque);
    PutSprite(g, g.CapsuleX, g.CapsuleY, g.ObjectSprites, UnderCapsule, DrawMode::Opaque);
}

// Chooses the falling capsule's type, tests the catch on its place before the move, then moves and
// draws it, or loses it below the paddle.
Screen UpdateCapsule(Game& g)
{
    EraseCapsule(g);
    if (g.CapsuleChosen == 0) {
        g.CapsuleType = Int(RandomInt(g, 10) + 1);
        g.CapsuleChosen = 1;
    }
    const int bottom = g.CapsuleY + 9;
    if (g.CapsuleX + 10 > g.MouseX && g.MouseX + PaddleWidth > g.CapsuleX && 180 < bottom && bottom < 186) {
        if (const Screen s = CapsuleEffect(g); s != Screen::Continue)
            return s;
        ClearCapsule(g);
        return Screen::Continue;
    }
    g.CapsuleY = Int(g.CapsuleY + 3);
    CaptureSprite(g, g.CapsuleX, g.CapsuleY, g.CapsuleX + BrickWidth - 1, g.CapsuleY + BrickHeight - 1,
                  g.ObjectSprites, UnderCapsule);
    PutSprite(g, g.CapsuleX, g.CapsuleY, g.CapsuleSprites, g.CapsuleType, DrawMode::Opaque);
    if (g.CapsuleY > 187) {
        EraseCapsule(g);
        ClearCapsule(g);
    }
    return Screen::Continue;
}

// Saves the background under the falling token and draws it, keeping the capsule under it and the
// balls over it. A capsule dropped in this frame's brick check has no type yet and is not on the
// screen: there is nothing to take off or draw again.
void DrawFallingToken(Game& g)
{
    const bool capsuleShown = g.CapsuleFalling == 1 && g.CapsuleType > 0;
    if (capsuleShown)
        PutSprite(g, g.CapsuleX, g.CapsuleY, g.ObjectSprites, UnderCapsule, DrawMode::Opaque);
    CaptureSprite(g, g.TokenX, g.TokenY, g.TokenX + TokenWidth - 1, g.TokenY + TokenHeight - 1,
                  g.FallingBackgrounds, UnderToken);
    if (capsuleShown) {
        CaptureSprite(g, g.CapsuleX, g.CapsuleY, g.CapsuleX + BrickWidth - 1, g.CapsuleY + BrickHeight - 1,
                      g.ObjectSprites, UnderCapsule);
        PutSprite(g, g.CapsuleX, g.CapsuleY, g.CapsuleSprites, g.CapsuleType, DrawMode::Opaque);
    }
    PutSprite(g, g.TokenX, g.TokenY, g.IconSprites, g.FallingToken, DrawMode::Opaque);
    for (int i = 1; i <= 3; ++i)
        if (g.BallActive[i] == 1)
            PutSprite(g, g.BallX[i], g.BallY[i], g.ObjectSprites, BallImage, DrawMode::Opaque);
}

// Erases the falling token, moves it one pixel down and tests whether the paddle holds it wholly;
// the fifth different token gives the prize.
void MoveFallingToken(Game& g)
{
    EraseBalls(g);
    PutSprite(g, g.TokenX, g.TokenY, g.FallingBackgrounds, UnderToken, DrawMode::Opaque);
    g.TokenY = Int(g.TokenY + 1);
    if (g.TokenY > 188)
        g.FallingToken = 0;
    if (172 <= g.TokenY && g.TokenY <= 180 && g.MouseX <= g.TokenX &&
        g.TokenX + TokenWidth - 1 <= g.MouseX + PaddleWidth) {
        g.TokensHeld[size_t(g.FallingToken - 1)] = 1.0f;
        g.FallingToken = 0;
        DrawTokenSlots(g);
        float held = 0;
        for (int t = 1; t <= 5; ++t)
            held += g.TokensHeld[t];
        if (std::nearbyint(held) == 5)
            TokenPrize(g);
    }
}

// Draws every held token in its slot at the left edge.
void DrawTokenSlots(Game& g)
{
    for (int t = 1; t <= 5; ++t)
        if (g.TokensHeld[t] == 1.0f)
            PutSprite(g, TokenSlotX, TokenSlotY(t), g.IconSprites, t + 1, DrawMode::Opaque);
}

// Puts back the screen of the five token slots.
void ClearTokenSlots(Game& g)
{
    for (int t = 1; t <= 5; ++t)
        PutSprite(g, TokenSlotX, TokenSlotY(t), g.TokenSlotBackgrounds, t, DrawMode::Opaque);
}

// Saves the background under the bonus-ball icon and draws it.
void DrawBonusBall(Game& g)
{
    CaptureSprite(g, BonusBallX, g.BonusBallY, BonusBallRight, g.BonusBallY + BonusBallSize - 1,
                  g.FallingBackgrounds, UnderBonusBall);
    PutSprite(g, BonusBallX, g.BonusBallY, g.IconSprites, BonusBallIcon, DrawMode::Opaque);
}

// Erases the bonus-ball icon, moves it two pixels down and tests the catch: a life, catch mode
// toggled and every lost ball back.
Screen MoveBonusBall(Game& g)
{
    PutSprite(g, BonusBallX, g.BonusBallY, g.FallingBackgrounds, UnderBonusBall, DrawMode::Opaque);
    g.BonusBallY = Int(g.BonusBallY + 2);
    if (175 < g.BonusBallY && g.BonusBallY < 183 && g.MouseX < BonusBallX && g.MouseX + PaddleWidth > 116) {
        g.BonusBallY = 0;
        g.BonusBallFalling = 0;
        g.Lives = Int(g.Lives + 1);
        if (const Screen s = DrawLives(g); s != Screen::Continue)
            return s;
        ToggleCatchMode(g);
        g.CatchTimer = EffectFrames;
        EraseBalls(g);
        SpawnBalls(g);
        MoveBalls(g);
    } else if (g.BonusBallY >= 186) {
        g.BonusBallY = 0;
        g.BonusBallFalling = 0;
    }
    return Screen::Continue;
}

// Switches the safety floor: saves the line's place when it comes on, puts it back when it goes off.
void ToggleFloor(Game& g)
{
    g.FloorTimer = EffectFrames;
    g.FloorOn = g.FloorOn == 1 ? 0 : 1;
    if (g.FloorOn == 1)
        CaptureSprite(g, FloorLeft, FloorRow, FloorRight, FloorRow, g.FloorBackground, 1);
    else
        PutSprite(g, FloorLeft, FloorRow, g.FloorBackground, 1, DrawMode::Opaque);
}

// Counts the floor down and draws its line in the current colour, the score colour of this frame.
void UpdateFloor(Game& g)
{
    if (g.FloorOn == 1)
        g.FloorTimer = Int(g.FloorTimer - 1);
    if (g.FloorTimer < 1) {
        ToggleFloor(g);
        return;
    }
    if (g.FloorOn == 1)
        DrawLine(g, FloorLeft, FloorRow, FloorRight, FloorRow);
}

// Switches catch mode.
void ToggleCatchMode(Game& g)
{
    g.CatchMode = g.CatchMode == 1 ? 0 : 1;
}

} // namespace blx
