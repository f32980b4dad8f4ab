// The level preview and the contact sheet of a whole data set.
#pragma once
#include "Formats.h"
#include "LevelText.h"

#include <string>

namespace blxkit {

// The level at its start as the player sees it: background, bricks of its set, lives, ball on the paddle.
// Files are read from `dir` (ending in a slash, or empty for the current folder).
Picture RenderLevel(const LevelRecord& level, const std::string& dir, int levelNumber);
// 7 from "L007.LEV"; 0 when the name does not say.
int LevelNumberFromName(const std::string& name);
// Every level and every screen of the data set in `dir`, half size, labelled; or only levels
// `first`..`last` (1..100) when they are not the whole set.
RgbImage ContactSheet(const std::string& dir, int first = 1, int last = 100);

} // namespace blxkit
