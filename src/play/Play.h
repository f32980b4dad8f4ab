// Play: the frame loop and the routines of its steps.
#pragma once
#include "flow/Game.h"

namespace blx {

// The frame loop; returns the screen that play hands over to.
[[nodiscard]] Screen PlayLoop(Game& g);

// Paddle.
void PaddleInput(Game& g);  // clamp, speed class and mirroring after the mouse read
void DrawPaddle(Game& g);
void ErasePaddle(Game& g);

// Balls.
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
