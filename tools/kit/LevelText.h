// The level record (411 bytes of text fields) and its text form, the level source of assets/.
#pragma once
#include "ToolFiles.h"
#include "formats/LevelCheck.h"
#include "formats/LevelRecord.h"
#include "formats/Numbers.h"

#include <array>
#include <string>
#include <vector>

namespace blxkit {

// The record, its fields and the brick set cells are the game's own (formats/LevelRecord.h).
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

// Where the side panel parks spare entries (formats/LevelCheck.h); a spares line fills up to
// ShelfPlaces entries there.
constexpr int ShelfPlaces = 30;
using blx::SparePlace;
using blx::SpareType;
using blx::UnreachableLeft;

// The game's own checks (formats/LevelCheck.h).
using blx::CheckLevel;
using blx::ReachableBreakable;

} // namespace blxkit
