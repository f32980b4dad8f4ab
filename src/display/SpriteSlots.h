// The slots of the game's sprite sheets (the sheets are Game's members): what each slot holds.
#pragma once

namespace blx {

// ObjectSprites.
inline constexpr int BallImage = 1;    // the ball, also the life icon
inline constexpr int PaddleImage = 2;  // the paddle
inline constexpr int UnderPaddle = 4;  // what lies under the paddle
inline constexpr int UnderCapsule = 5; // what lies under the falling capsule

// IconSprites: slot 1 the bonus-ball icon, slots 2..6 the tokens 1..5.
inline constexpr int BonusBallIcon = 1;

// FallingBackgrounds.
inline constexpr int UnderBonusBall = 1; // what lies under the falling bonus ball
inline constexpr int UnderToken = 2;     // what lies under the falling token

} // namespace blx
