// Placeholders for the screens still to be written: the title hands over to play, a lost game leads
// to a new game, and the exit text ends the program.
#include "screens/Screens.h"

namespace blx {

Screen RunTitle(Game&) { return Screen::EnterLevel; }
void LoadTitleText(Game&) {}
void LoadFont(Game&) {}
int GlyphIndex(char) { return 66; }
Screen RunOptions(Game&) { return Screen::Continue; }
Screen LeaveOptions(Game&) { return Screen::Continue; }
void ToggleSound(Game&) {}
Screen AskQuit(Game&) { return Screen::Continue; }
void InitStars(Game&) {}
void StarsFrame(Game&) {}
Screen EnterPassword(Game&) { return Screen::Continue; }
std::string ReadLine(Game&, const std::string&) { return {}; }
void UpdateHighScores(Game&) {}
Screen ShowHighScores(Game&) { return Screen::Continue; }
Screen ShowGameOver(Game&) { return Screen::NewGame; }
void ShowEnding(Game&) {}
Screen ShowExitText(Game&) { return Screen::End; }

} // namespace blx
