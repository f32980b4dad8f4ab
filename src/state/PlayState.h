// The variables of play's routine groups that no other group uses: the frame loop's and the bricks'.
#pragma once
#include <cstdint>
#include <string>

namespace blx {

// The frame loop (play/PlayLoop.cpp): the last key and the printed score and level, the colour cycle.
struct FrameLoopState
{
    std::string KeyText, ScoreText, LevelText;
    int16_t CycleOffset = 0, CycleDirection = 0;
};

// The bricks (play/Bricks.cpp): the rolls that decide whether a broken brick drops a capsule or a token.
struct BricksState
{
    int16_t CapsuleRoll = 0, TokenRoll = 0;
};

} // namespace blx
