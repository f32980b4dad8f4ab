// Trying a level out in the game's own play loop: the level maker plays it with practice lives, or the
// bot plays it through on a machine of its own and tells whether it can be finished, and in how many
// frames.
#pragma once
#include "pc/Pc.h"
#include "state/Game.h"

#include <cstdint>
#include <vector>

namespace blx {

struct TrialResult
{
    bool cleared = false; // every brick to clear was cleared
    long frames = 0;      // play frames run
    int bricksLeft = 0;   // bricks still to clear when play ended
};

// Plays the level file as level `level` on the editor's machine, as the game plays it in practice
// mode, until the level is cleared or the player leaves it (Esc, the options screen's quit, or a
// practice key that leaves for another level). The editor's own game object is not touched.
TrialResult PlayLevel(Game& editor, int level, const std::vector<uint8_t>& file);

// The bot plays the level file on a fresh headless machine put together as `config` says, for at most
// `maxFrames` frames: the paddle goes under the ball that comes down first, and meets it at varied
// places and speeds so the ball's paths change.
TrialResult BotPlay(MachineConfig config, int level, const std::vector<uint8_t>& file, long maxFrames);
inline constexpr long BotFrameLimit = 70L * 60 * 15; // a quarter of an hour of play

} // namespace blx
