// The x range the game's current screen keeps the mouse's position in, for the window's pointer keys:
// play clamps the paddle to 21..161 and the options screen to 1..280 after each read, so a pointer
// moved past them by keys would have to come back before anything moved.
#pragma once
#include "formats/PlayField.h"
#include "state/Game.h"

#include <optional>
#include <utility>

namespace blx {

inline std::optional<std::pair<int, int>> PointerRangeOf(const Game& g)
{
    if (g.LastMouseRead == &g.MouseX)
        return std::pair{int(PaddleLeftmost), int(PaddleRightmost)};
    if (g.LastMouseRead == &g.Options.OptPaddleX)
        return std::pair{1, 280};
    return std::nullopt; // the title's pointer and the rest: the whole picture
}

} // namespace blx
