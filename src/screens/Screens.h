// The screens around play: title, options, password entry, high scores, game over, ending, exit text.
// A routine that hands over to another screen returns it; Continue means its caller goes on.
#pragma once
#include "state/Game.h"

#include <optional>
#include <string>
#include <string_view>

namespace blx {

// Title sequence and menu. Ends in EnterLevel (play button), End (Esc), Title (back from the options
// screen or the high-score table: the sequence starts again), or what the options screen handed over.
[[nodiscard]] Screen RunTitle(Game& g);
void LoadTitleText(Game& g);
void LoadFont(Game& g);
// One frame of the pointer and the button test.
[[nodiscard]] Screen TitleMenuFrame(Game& g);

// Options screen. Continue: back to the caller (the title, or play at the frame it left).
[[nodiscard]] Screen RunOptions(Game& g);
[[nodiscard]] Screen LeaveOptions(Game& g);
void ToggleSound(Game& g);
[[nodiscard]] Screen AskQuit(Game& g);
void InitStars(Game& g);
void StarsFrame(Game& g);

// Password and code entry, and the keyboard line entry it shares with the high-score name.
[[nodiscard]] Screen EnterPassword(Game& g);
// Prints the prompt and reads one line with echo until it is an acceptable entry.
std::string ReadLine(Game& g, const std::string& prompt);
// The entry a typed line gives, or nothing when it must be typed again.
std::optional<std::string> ParseEntry(std::string_view line);
// The text with the letters a..z made capitals; every other byte stays.
std::string UpperCase(std::string text);

// High-score table.
void UpdateHighScores(Game& g);
[[nodiscard]] Screen ShowHighScores(Game& g);

// Game over, ending and exit text.
[[nodiscard]] Screen ShowGameOver(Game& g);
void ShowEnding(Game& g);
[[nodiscard]] Screen ShowExitText(Game& g);

// Waits for a key or a mouse button; true when a key ended the wait.
bool WaitForPlayer(Game& g);

} // namespace blx
