// The checks a level must pass to be shipped or saved: every entry drawable, every brick a ball can
// reach inside the play field and clear of the others, steel clear of the paddle, the spare entries parked
// off the play field, and the count of bricks to clear equal to the breakable bricks in reach.
#pragma once
#include "formats/LevelRecord.h"
#include "formats/PlayField.h"

#include <string>
#include <vector>

namespace blx {

// The lowest a brick's bottom may lie above the paddle (the field's walls and ceiling: PlayField.h).
inline constexpr int LowestBrickBottom = 165;
// Steel keeps its underside this far above the paddle's row, so a ball off it leaves time to react.
inline constexpr int SteelClearance = 24;
// A brick whose left edge is here or right of it is never hit: it lies on the side panel.
inline constexpr int UnreachableLeft = 199;
// Where a level parks its spare entries: all on one place of the side panel, as the set's steel
// brick (type 6), which the panel shows as its legend of the unbreakable brick.
inline constexpr Place SparePlace{252, 140};
inline constexpr int SpareType = 6;

// Everything wrong with a level as shipped data: empty when the level is fine.
std::vector<std::string> CheckLevel(const LevelRecord& level);

// The number of breakable bricks a ball can reach.
int ReachableBreakable(const LevelRecord& level);

} // namespace blx
