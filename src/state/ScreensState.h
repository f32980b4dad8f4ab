// The variables of the screens' routine groups that no other group uses: the title's, the options
// screen's (with its stars) and the high-score table's.
#pragma once
#include "state/Variant.h"

#include <array>
#include <cstdint>
#include <string>

namespace blx {

// The title (screens/Title.cpp): the scroll text and its place, the menu pointer.
struct TitleState
{
    std::string TitleText;
    int16_t ScrollPos = 0, PointerX = 0, PointerY = 0, PointerFresh = 0;
};

// The options screen (screens/Options.cpp, Stars.cpp): its paddle and ball, the circle, the picture,
// the quit answer and the stars 0..StarCount.
struct OptionsState
{
    static constexpr int StarSlots = IsAlt ? 52 : 76;
    int16_t OptPaddleX = 0, OptBallX = 0, OptBallY = 0, OptBallHeld = 0, OptBallDir = 0;
    int16_t CircleY = 0, CircleDown = 0, PictureY = 0, PictureRising = 0, PictureSpeed = 0;
    int16_t QuitAnswer = 0;
    std::array<int16_t, StarSlots> StarX{}, StarY{}, StarSpeed{}, StarColour{}, StarUnder{};
};

// The high-score table (screens/HighScores.cpp), rows 1..10, and the row a new score takes.
struct HighScoreState
{
    std::array<int16_t, 11> HighScoreRank{}, HighScoreValue{};
    std::array<std::string, 11> HighScoreName;
    int16_t NewEntryRank = 0;
};

} // namespace blx
