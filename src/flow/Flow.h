// The spine of the game: the new-game set-up, the way into play, and the loop over the next screen.
#pragma once
#include "state/Game.h"

namespace blx {

[[nodiscard]] Screen NewGame(Game& g);
[[nodiscard]] Screen EnterLevel(Game& g);
[[nodiscard]] Screen StartLevel(Game& g);
// Runs one screen and says which comes next.
[[nodiscard]] Screen Run(Game& g, Screen s);
// The whole program: StartUp, then screen after screen until the end.
void RunGame(Game& g);
// Fills the table of the ten level passwords (password k starts level 10 x k) and the options
// screen's password field.
void FillPasswordTable(Game& g);
// "L", the level number in three digits, ".LEV".
std::string LevelFileNameFor(int level);

} // namespace blx
