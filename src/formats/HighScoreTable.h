// The high-score table "hiscrs.pnt": ten rows of three lines each, the rank and the score as number
// text (formats/Numbers.h) and the name between them; lines end with CR LF. The game reads it item
// by item (formats/TextItems.h), rewrites it after every game, and the data builder writes the
// starting table with the same writer.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace blx {

inline constexpr int HighScoreRows = 10;
// The most letters a name entered after a game keeps.
inline constexpr size_t HighScoreNameLength = 9;

struct HighScoreRow
{
    int16_t rank = 0;
    std::string name;
    int16_t score = 0;
    bool operator==(const HighScoreRow&) const = default;
};

// Rows 1..10 at 0..9.
using HighScoreTable = std::array<HighScoreRow, HighScoreRows>;

// One row as the game reads it; the reader's FormatError when the file ends early or a number
// overflows.
class TextItems;
HighScoreRow ReadHighScoreRow(TextItems& in);
// The whole table.
HighScoreTable ReadHighScoreTable(std::span<const uint8_t> file, const std::string& name);

// The file of a table. A name is written in double quotes where it would not read back as the same
// item otherwise (a comma, a line end, or blanks in front).
std::string HighScoreTableFile(const HighScoreTable& table);

} // namespace blx
