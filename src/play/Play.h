// Play: the frame loop and the routines of its steps. A routine that can end the frame or hand play
// over to another screen returns where control goes (Screen::Continue: the frame goes on).
#pragma once
#include "formats/PlayField.h"
#include "state/Game.h"

namespace blx {

// The frame loop, from its first step; returns the screen that play hands over to.
[[nodiscard]] Screen PlayLoop(Game& g);

// Whether a frame waits for the display; Skip leaves the wait out, to measure a frame's own work.
enum class FrameWait
{
    Wait,
    Skip
};
// One pass of the frame loop. Continue: the next frame starts at its first step (after the last step,
// or after a lost life); anything else: play is over and hands over to that screen.
[[nodiscard]] Screen PlayFrame(Game& g, FrameWait wait = FrameWait::Wait);

// Where a step of the frame loop sends play: on through this frame, to the first step of the next
// frame, or out of play to a screen.
struct [[nodiscard]] FrameStep
{
    enum class Go
    {
        On,
        NextFrame,
        Leave
    };
    Go go = Go::On;
    Screen to = Screen::Continue; // for Leave: the screen play hands over to

    static FrameStep NextFrame() { return {Go::NextFrame, Screen::Continue}; }
    // After a routine that returns a Screen: Continue goes on through the frame, any other leaves.
    static FrameStep After(Screen s) { return s == Screen::Continue ? FrameStep{} : FrameStep{Go::Leave, s}; }
};

// Paddle.
void ReadPaddle(Game& g);  // keeps the last paddle position, then reads the mouse
void PaddleInput(Game& g); // clamp, speed class and mirroring after the mouse read
void MirrorPaddle(Game& g);
void DrawPaddle(Game& g);
void ErasePaddle(Game& g);

// Balls.
bool BallOnScreen(const Game& g, int i);
void PlaceStuckBalls(Game& g);
void MoveBalls(Game& g);
void SpawnBalls(Game& g);
void EraseBalls(Game& g);

// Bricks.
void CheckBricks(Game& g);

// Bonus items and timed effects.
[[nodiscard]] Screen UpdateCapsule(Game& g);
void EraseCapsule(Game& g);
void DrawFallingToken(Game& g);
void MoveFallingToken(Game& g);
void DrawTokenSlots(Game& g);
void ClearTokenSlots(Game& g);
void DrawBonusBall(Game& g);
[[nodiscard]] Screen MoveBonusBall(Game& g);
void ToggleFloor(Game& g);
void UpdateFloor(Game& g);
void ToggleCatchMode(Game& g);

// Lives and level advance.
[[nodiscard]] Screen LoseLife(Game& g);
[[nodiscard]] Screen AdvanceLevel(Game& g);
[[nodiscard]] Screen DrawLives(Game& g);

} // namespace blx
