// The sprite sheet "set1.ark", a screen image: where each sprite the game cuts from it lies. Ten brick
// sets in cells of 80 x 45 pixels, each with the six brick images, the ten capsules, the ball and the
// paddle; below them the bonus-ball icon, the five tokens and the password box. The data builder
// draws the sheet to these places, the game cuts it by them.
#pragma once
#include "formats/PlayField.h"

#include <optional>

namespace blx {

inline constexpr int BrickSets = 10;
inline constexpr int SetCellWidth = 80, SetCellHeight = 45;

// The top-left of brick set 0..9's cell; nothing for any other set (the game then keeps the cell it had).
std::optional<Place> SetCell(int set);
// Where within a cell the image of brick type 1..6 lies.
Place BrickInCell(int type);
// Where within a cell the image of capsule type 1..10 lies.
Place CapsuleInCell(int type);
// Where within a cell the ball and the paddle lie.
inline constexpr Place BallInCell{0, 40};
inline constexpr Place PaddleInCell{6, 40};

// The pictures every set shares.
inline constexpr Place BonusBallIconInSheet{0, 90};
constexpr Place TokenInSheet(int t) // t = 1..5
{
    return {14 + TokenWidth * (t - 1), 90};
}
inline constexpr Place PasswordBoxInSheet{0, 105};

} // namespace blx
