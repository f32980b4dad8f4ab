// The level record (411 bytes of text fields) and its text form, the level source of assets/.
#pragma once
#include "Files.h"

#include <array>
#include <string>
#include <vector>

namespace blxkit {

constexpr int LevelBricks = 50;
constexpr int LevelRecordSize = 411;

// One level record, kept as its raw field texts so that any record round-trips through the text form.
struct LevelRecord
{
    std::array<char, LevelRecordSize> bytes{};

    // Field texts and their numeric values as the game reads them (leading blanks skipped, blank is 0).
    std::string Field(int offset, int size) const { return std::string(bytes.data() + offset, size_t(size)); }
    int BrickX(int i) const; // i = 1..50
    int BrickY(int i) const;
    int BrickType(int i) const;
    int BrickHard(int i) const;
    int Count() const;
    int Set() const;
    std::string Background() const;     // the 8-byte name field as stored
    std::string BackgroundName() const; // the name without trailing blanks and zero bytes
    bool operator==(const LevelRecord&) const = default;
};

// Field places within the record.
constexpr int BrickFieldOffset(int i)
{
    return 8 * (i - 1);
}
constexpr int CountOffset = 400;
constexpr int NameOffset = 402;
constexpr int SetOffset = 410;

// The numeric value of a field text as the game reads it; `valid` tells whether it was a plain number.
int FieldValue(const std::string& text, bool* valid = nullptr);
// A number right-aligned with blanks in a field of `width`; a ToolError when it does not fit.
std::string FieldText(int value, int width);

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
struct Place
{
    int x, y;
};
Place ShelfPlace(int k); // k = 0..ShelfPlaces-1

// The top-left of brick set 0..9's cell in "set1.ark"; any other set keeps (0, 0).
Place SetCell(int set);
// A sprite's place within its cell: brick type 1..6.
Place BrickInCell(int type);

// Play-field facts the level rules use.
constexpr int UnreachableLeft = 199; // a brick whose left edge is here or right of it is never hit

// Everything wrong with a level as shipped data: empty when the level is fine.
std::vector<std::string> CheckLevel(const LevelRecord& level);

// The number of breakable bricks a ball can reach.
int ReachableBreakable(const LevelRecord& level);

} // namespace blxkit
