// Level files (one 411-byte record of text fields) and the board they give.
#pragma once
#include "formats/LevelRecord.h"
#include "formats/SpriteSheetFile.h"
#include "state/Game.h"

namespace blx {

// Reads the level file named by LevelFileName into the brick arrays, BricksToClear,
// BackgroundFileName and BrickSet.
void ReadLevelFile(Game& g);
// Loads "set1.ark" and cuts the sprites of the current BrickSet and the shared pictures.
void CutLevelSprites(Game& g);
// Lays out the play screen for the current level state; may end the game through DrawLives.
[[nodiscard]] Screen DrawBoard(Game& g);
// On every tenth level shows its password until the left button alone is pressed.
void ShowLevelPassword(Game& g);

} // namespace blx
