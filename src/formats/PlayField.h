// The play field's geometry, in pixels of the 320 x 200 screen (x to the right, y down, a sprite
// placed by its top-left pixel): what the game, the level format and its checks, the data builder's
// pictures, the tools and the tests share. The values are the game's own; none may change.
#pragma once

namespace blx {

struct Place
{
    int x, y;
    bool operator==(const Place&) const = default;
};

// A level places 50 bricks (some may lie off the play field, never hit).
inline constexpr int LevelBricks = 50;

// Bricks and capsules: six brick images, ten capsule types, each 20 x 10.
inline constexpr int BrickTypes = 6;
inline constexpr int CapsuleTypes = 10;
inline constexpr int BrickWidth = 20, BrickHeight = 10;

// The ball (5 x 5) and the paddle (40 x 5 on row 180, its left edge kept within 21..161).
inline constexpr int BallSize = 5;
inline constexpr int PaddleWidth = 40, PaddleHeight = 5;
inline constexpr int PaddleRow = 180;
inline constexpr int PaddleLeftmost = 21, PaddleRightmost = 161;
// The row of a ball's top-left while it rests on the paddle.
inline constexpr int BallRestRow = PaddleRow - BallSize;

// Where a ball's top-left turns: the left and right walls and the ceiling; and below row 190 a ball is
// lost, unless the safety floor is on, which turns it on row 187.
inline constexpr int LeftWall = 24, RightWall = 194, Ceiling = 14;
inline constexpr int BallLostBelow = 190, BallOnFloor = 187;
// The play field's picture between the walls' inner edges, from the ceiling down.
inline constexpr int FieldLeft = 24, FieldRight = 198, FieldTop = 14;
// The safety floor: a line on row 190 from x 21 to 200.
inline constexpr int FloorRow = 190, FloorLeft = 21, FloorRight = 200;

// The bonus ball's icon (14 x 14) falls in the one column from x 105 to 118.
inline constexpr int BonusBallX = 105, BonusBallSize = 14;
inline constexpr int BonusBallRight = BonusBallX + BonusBallSize - 1;

// The side panels: the five token places at the left edge (15 x 12 each), the ten life places
// (5 x 6) on row 100 at the right, and the password box (84 x 29) over the play field.
inline constexpr int TokenCount = 5;
inline constexpr int TokenWidth = 15, TokenHeight = 12;
inline constexpr int TokenSlotX = 3;
constexpr int TokenSlotY(int t) // t = 1..5
{
    return 70 + 13 * (t - 1);
}
inline constexpr int LifeSlots = 10;
inline constexpr int LifeSlotY = 100;
inline constexpr int LifeSlotWidth = 5, LifeSlotHeight = 6;
constexpr int LifeSlotX(int k) // k = 1..10
{
    return 220 + 10 * (k - 1);
}
inline constexpr Place PasswordBoxPlace{71, 78};
inline constexpr int PasswordBoxWidth = 84, PasswordBoxHeight = 29;

} // namespace blx
