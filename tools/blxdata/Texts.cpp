/*
 * Turns the two hand-written sources into the contents of the game's text files. ContentLines
 * drops blanks and comments but keeps line numbers, so that errors can name the exact source line.
 * Each function checks its rows first and throws ToolError on a bad one, so the blx writers at the
 * end see only checked data.
 */
#include "Texts.h"

#include "ToolFiles.h"
#include "formats/HighScoreTable.h"
#include "formats/ScrollText.h"

#include <sstream>
#include <vector>

namespace blxdata {

using blxkit::ToolError;

namespace {

struct SourceLine
{
    // Counted from 1 over all source lines, skipped ones included.
    int number;
    std::string text;
};

// The lines of a source that are not blank and not '#' comments, without line ends.
std::vector<SourceLine> ContentLines(const std::string& source)
{
    std::vector<SourceLine> lines;
    std::istringstream in(source);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // getline leaves the '\r' of a Windows line end in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        lines.push_back({n, line});
    }
    return lines;
}

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    // A string of blanks gives an empty one.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

std::string ScrollTextFile(const std::string& source, const std::string& name)
{
    std::vector<std::string> items;
    for (const auto& l : ContentLines(source)) {
        std::string t = Trim(l.text);
        if (!blx::IsScrollTextItem(t))
            throw ToolError(name + ":" + std::to_string(l.number) +
                            ": the scroll text holds only printable characters and no double quotes");
        items.push_back(t + " ");
    }
    if (items.empty())
        throw ToolError(name + ": no scroll text");
    // a gap of blanks before the text starts again
    items.push_back(std::string(12, ' '));
    return blx::ScrollTextFile(items);
}

std::string HighScoreFile(const std::string& source, const std::string& name)
{
    std::vector<SourceLine> lines = ContentLines(source);
    if (lines.size() != size_t(blx::HighScoreRows))
        throw ToolError(name + ": " + std::to_string(lines.size()) + " rows, the table has 10");
    blx::HighScoreTable table;
    // Above any allowed score, so the first row passes. Equal scores may follow each other.
    int previous = 1 << 30;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string where = name + ":" + std::to_string(lines[i].number);
        std::string t = Trim(lines[i].text);
        // Splitting at the last blank lets names hold blanks: "BIG BEN 500" gives "BIG BEN" and
        // "500".
        size_t space = t.find_last_of(" \t");
        if (space == std::string::npos)
            throw ToolError(where + ": a row is a name and a score");
        std::string who = Trim(t.substr(0, space)), score = t.substr(space + 1);
        if (who.empty() || who.size() > blx::HighScoreNameLength ||
            who.find_first_of(",\"") != std::string::npos)
            throw ToolError(where + ": a name is 1..9 characters without commas or quotes");
        for (char& c : who)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        // Five digits at most, so stoi can't overflow; the limit of 24000 then fits int16_t.
        if (score.empty() || score.size() > 5 || score.find_first_not_of("0123456789") != std::string::npos)
            throw ToolError(where + ": score '" + score + "' is not a number 0..24000");
        int value = std::stoi(score);
        if (value > 24000 || value > previous)
            throw ToolError(where + ": scores run from the best down and stay within 24000");
        previous = value;
        table[i] = {int16_t(i + 1), who, int16_t(value)};
    }
    return blx::HighScoreTableFile(table);
}

} // namespace blxdata
