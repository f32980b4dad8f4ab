// The screens around play: title, options, password entry, high scores, game over, ending, exit text.
#pragma once
#include "flow/Game.h"

#include <string>

namespace blx {

// Title sequence and menu.
[[nodiscard]] Screen RunTitle(Game& g);
void LoadTitleText(Game& g);
void LoadFont(Game& g);
int GlyphIndex(char c);

// Options screen. Continue: back to the caller (the title, or play at the frame it left).
[[nodiscard]] Screen RunOptions(Game& g);
[[nodiscard]] Screen LeaveOptions(Game& g);
void ToggleSound(Game& g);
[[nodiscard]] Screen AskQuit(Game& g);
void InitStars(Game& g);
void StarsFrame(Game& g);

// Password and code entry, and the keyboard line entry it shares with the high-score name.
[[nodiscard]] Screen EnterPassword(Game& g);
std::string ReadLine(Game& g, const std::string& prompt);

// High-score table.
void UpdateHighScores(Game& g);
[[nodiscard]] Screen ShowHighScores(Game& g);

// Game over, ending and exit text.
[[nodiscard]] Screen ShowGameOver(Game& g);
void ShowEnding(Game& g);
[[nodiscard]] Screen ShowExitText(Game& g);

} // namespace blx
