// Placeholders for the play routines still to be written.
#include "play/Level.h"
#include "play/Play.h"

namespace blx {

// Gives the level and play routines bodies that leave the game state untouched, so callers link
// and get a fixed Screen where one is returned. A program may hold only one definition of each, so
// a stub must go once its real routine is linked in.
void ReadLevelFile(Game&) {}
void CutLevelSprites(Game&) {}
Screen DrawBoard(Game&) { return Screen::Continue; }
void ShowLevelPassword(Game&) {}
// Returns End because a caller of the loop expects a screen to go to, and Continue names none.
Screen PlayLoop(Game&) { return Screen::End; }
void PaddleInput(Game&) {}
void DrawPaddle(Game&) {}
void ErasePaddle(Game&) {}
void MoveBalls(Game&) {}
void SpawnBalls(Game&) {}
void EraseBalls(Game&) {}
void CheckBricks(Game&) {}
Screen UpdateCapsule(Game&) { return Screen::Continue; }
void EraseCapsule(Game&) {}
void DrawFallingToken(Game&) {}
void MoveFallingToken(Game&) {}
void DrawTokenSlots(Game&) {}
void ClearTokenSlots(Game&) {}
void DrawBonusBall(Game&) {}
Screen MoveBonusBall(Game&) { return Screen::Continue; }
void ToggleFloor(Game&) {}
void UpdateFloor(Game&) {}
void ToggleCatchMode(Game&) {}
Screen LoseLife(Game&) { return Screen::Continue; }
// Asks for a level start without raising Level, so the same level number comes up again.
Screen AdvanceLevel(Game&) { return Screen::StartLevel; }
Screen DrawLives(Game&) { return Screen::Continue; }

} // namespace blx
