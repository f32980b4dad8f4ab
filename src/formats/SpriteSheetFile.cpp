#include "formats/SpriteSheetFile.h"

namespace blx {

std::optional<Place> SetCell(int set)
{
    constexpr Place cells[BrickSets] = {{240, 90}, {0, 0},   {80, 0},   {160, 0},  {240, 0},
                                        {0, 45},   {80, 45}, {160, 45}, {240, 45}, {160, 90}};
    if (set < 0 || set >= BrickSets)
        return std::nullopt;
    return cells[set];
}

Place BrickInCell(int type)
{
    return {BrickWidth * ((type - 1) % 2), BrickHeight * ((type - 1) / 2)};
}

Place CapsuleInCell(int type)
{
    // Types 1 and 2 lie under the bricks; 3..10 fill the right half of the cell.
    if (type <= 2)
        return {BrickWidth * (type - 1), 3 * BrickHeight};
    return {2 * BrickWidth + BrickWidth * ((type - 3) % 2), BrickHeight * ((type - 3) / 2)};
}

} // namespace blx
