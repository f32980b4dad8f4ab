// The level record (411 bytes of text fields) and its text form, the level source of assets/.
#pragma once
#include "Files.h"
#include "formats/Level.h"
#include "formats/Numbers.h"

#include <array>
#include <string>
#include <vector>

namespace blxkit {

// The record, its fields and the brick set cells are the game's own (formats/Level.h).
using blx::BrickFieldOffset;
using blx::CountOffset;
using blx::LevelBricks;
using blx::LevelRecord;
using blx::NameOffset;
using blx::Place;
using blx::SetOffset;
constexpr int LevelRecordSize = int(blx::LevelRecordBytes);

// Whether a field text is a plain number as a tool writes it (or all blanks); its value is
// LevelRecord's, as the game reads it.
inline bool IsPlainField(const std::string& text)
{
    return blx::IsPlainNumber(text);
}
inline int FieldValue(const std::string& text)
{
    return int(blx::NumberValue(text));
}
// A number right-aligned with blanks in a field of `width`; a ToolError when it does not fit.
std::string FieldText(int value, int width);

// A level file: record 1 is its first 411 bytes, as the game reads it; a shorter file is a ToolError.
LevelRecord DecodeLevel(const Bytes& file, const std::string& name);
LevelRecord ReadLevel(const std::string& path);
Bytes EncodeLevel(const LevelRecord& level);

// The text form. Lines (a '#' line is a comment):
//   set N              brick set 0..9
//   background NAME    background picture, at most 8 characters
//   count N | auto     bricks to clear; auto counts the breakable bricks the ball can reach
//   brick X Y T H      one entry: left, top, type 1..6, hard flag
//   map X Y            the '|' lines that follow are a map: each character is 10 x 10 pixels from X, Y;
//                      a brick is two equal characters, 1..6 breakable, A..F unbreakable types 1..6,
//                      '#' unbreakable type 6, '.' or blank nothing
//   spares             the entries left up to 50 go on the shelf of the side panel
// A field written in double quotes is taken as its exact text (with \xHH, \\ and \" escapes).
LevelRecord ParseLevelText(const std::string& text, const std::string& name);
std::string FormatLevelText(const LevelRecord& level);

// Where the side panel parks spare entries: all on one place, as the set's steel brick (type 6), which
// the panel shows as its legend of the unbreakable brick; up to ShelfPlaces entries.
constexpr int ShelfPlaces = 30;
constexpr Place SparePlace{252, 140};
constexpr int SpareType = 6;

// Play-field facts the level rules use.
constexpr int UnreachableLeft = 199; // a brick whose left edge is here or right of it is never hit

// Everything wrong with a level as shipped data: empty when the level is fine.
std::vector<std::string> CheckLevel(const LevelRecord& level);

// The number of breakable bricks a ball can reach.
int ReachableBreakable(const LevelRecord& level);

} // namespace blxkit
