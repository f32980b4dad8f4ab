/*
 * Reads and writes the rows in one fixed item order, rank, name, score, which both directions must
 * share.
 */
#include "formats/HighScoreTable.h"

#include "formats/Numbers.h"
#include "formats/TextItems.h"

namespace blx {
namespace {

std::string NameField(const std::string& name)
{
    // A bare comma or line end would split the name into two items: A,B goes out as "A,B" in
    // quotes.
    if (name.find_first_of(",\r\n") != std::string::npos || (!name.empty() && name.front() == ' '))
        return '"' + name + '"';
    return name;
}

} // namespace

HighScoreRow ReadHighScoreRow(TextItems& in)
{
    // Each call moves the reader on by one item, so these three reads cannot change places.
    HighScoreRow r;
    r.rank = in.Number();
    r.name = in.Text();
    r.score = in.Number();
    return r;
}

HighScoreTable ReadHighScoreTable(std::span<const uint8_t> file, const std::string& name)
{
    TextItems in(file, name);
    HighScoreTable table;
    for (auto& row : table)
        row = ReadHighScoreRow(in);
    return table;
}

std::string HighScoreTableFile(const HighScoreTable& table)
{
    std::string text;
    for (const auto& row : table) {
        text += NumberText(row.rank) + "\r\n";
        text += NameField(row.name) + "\r\n";
        text += NumberText(row.score) + "\r\n";
    }
    return text;
}

} // namespace blx
