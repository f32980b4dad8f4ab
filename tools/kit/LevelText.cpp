/*
 * Turns level records into editable text and back. ParseLevelText reads line by line, fills the
 * fixed-width fields of a blank record in order of the lines, and settles spare entries and an
 * automatic count only after the last line, when the bricks are known. FormatLevelText goes the
 * other way, and quotes any field whose exact characters a plain number would lose, so that
 * parsing its output gives the same fields. Errors are ToolErrors, with the line number where one
 * line is to blame.
 */
#include "LevelText.h"

#include "formats/Names.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace blxkit {

namespace {

// One token of a text line: a plain word or a quoted exact text.
struct Token
{
    std::string text;
    // Kept because quoting changes the meaning: count auto asks for counting, while count "auto"
    // is an exact text, refused for its length.
    bool quoted = false;
};

std::string ErrorAt(const std::string& name, int line, const std::string& what)
{
    return name + ":" + std::to_string(line) + ": " + what;
}

// Blanks, tabs and the '\r' of a CRLF file separate tokens. A '#' after the start of a line is an
// ordinary character, so a comment needs a line of its own.
std::vector<Token> Tokenize(const std::string& line, const std::string& name, int lineNo)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash at the very end leaves `closed` false and is reported as an
                    // unclosed quote.
                    if (i >= line.size())
                        break;
                    char e = line[i++];
                    // `i` is already past the 'x', so two more characters must be left on the
                    // line; otherwise this falls through to the bad escape error.
                    if (e == 'x' && i + 2 <= line.size()) {
                        std::string hex = line.substr(i, 2);
                        char* end = nullptr;
                        long v = std::strtol(hex.c_str(), &end, 16);
                        // strtol stops at the first character that is not a hex digit, so the end
                        // must lie behind both: "4G" is refused.
                        if (end != hex.c_str() + 2)
                            throw ToolError(ErrorAt(name, lineNo, "bad \\x escape"));
                        t.text += char(v);
                        i += 2;
                    } else if (e == '\\' || e == '"') {
                        t.text += e;
                    } else {
                        throw ToolError(ErrorAt(name, lineNo, "bad escape \\" + std::string(1, e)));
                    }
                } else {
                    t.text += d;
                }
            }
            if (!closed)
                throw ToolError(ErrorAt(name, lineNo, "unclosed quote"));
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                t.text += line[i++];
        }
        tokens.push_back(t);
    }
    return tokens;
}

// Writes what Tokenize reads back to the same bytes. The loop uses unsigned char so that a byte
// from 128 up prints as two hex digits, such as \xE9, and not as a negative number.
std::string Quote(const std::string& raw)
{
    std::string out = "\"";
    for (unsigned char c : raw) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The text of a numeric field from a token: a number written right-aligned, or a quoted exact text.
std::string NumberField(const Token& t, int width, const std::string& name, int lineNo, const char* what)
{
    // Quoted text goes in as it stands, digits or not, but must fill the field exactly.
    if (t.quoted) {
        if (int(t.text.size()) != width)
            throw ToolError(ErrorAt(name, lineNo,
                                    std::string(what) + ": a quoted field must be exactly " +
                                        std::to_string(width) + " characters"));
        return t.text;
    }
    const std::string& s = t.text;
    // One leading minus is allowed and takes up a place: "-12" fits a field of 3, "-100" does not.
    // A lone "-" is refused.
    size_t start = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (s.size() == start || s.find_first_not_of("0123456789", start) != std::string::npos)
        throw ToolError(ErrorAt(name, lineNo, std::string(what) + ": '" + s + "' is not a whole number"));
    if (int(s.size()) > width)
        throw ToolError(ErrorAt(name, lineNo,
                                std::string(what) + ": " + s + " does not fit in " + std::to_string(width) +
                                    " characters"));
    return std::string(size_t(width) - s.size(), ' ') + s;
}

// A field as the text form writes it: the plain number when that gives back the same text.
std::string FormatField(const std::string& raw, int width, int printWidth)
{
    // Tests the round trip: "  7" is what a plain 7 would be padded to, so it is written as 7;
    // "007" is not, so it is written in quotes with its zeros.
    const int v = FieldValue(raw);
    if (IsPlainField(raw) && blx::FieldText(v, width) == raw) {
        std::string s = std::to_string(v);
        return std::string(size_t(std::max(0, printWidth - int(s.size()))), ' ') + s;
    }
    return Quote(raw);
}

void PutField(LevelRecord& l, size_t offset, const std::string& text)
{
    l.Put(offset, text);
}

} // namespace

// The library gives an empty result when the number does not fit; here that becomes a ToolError,
// so callers can use the text directly.
std::string FieldText(int value, int width)
{
    if (const auto text = blx::FieldText(value, width))
        return *text;
    throw ToolError(std::to_string(value) + " does not fit in a field of " + std::to_string(width));
}

LevelRecord DecodeLevel(const Bytes& file, const std::string& name)
{
    if (const auto level = blx::LevelFromFile(file))
        return *level;
    throw ToolError(name + ": not a level file (" + std::to_string(file.size()) + " bytes, " +
                    std::to_string(LevelRecordSize) + " expected)");
}

LevelRecord ReadLevel(const std::string& path)
{
    return DecodeLevel(ReadFile(path), path);
}

Bytes EncodeLevel(const LevelRecord& level)
{
    return blx::LevelFile(level);
}

LevelRecord ParseLevelText(const std::string& text, const std::string& name)
{
    LevelRecord l;
    // The record is text throughout, so it starts as blanks. Set, name, count and 50 bricks of 8
    // characters add up to 1 + 8 + 2 + 400 = 411.
    l.bytes.fill(' ');
    int bricks = 0;
    bool haveSet = false, haveName = false, haveCount = false, autoCount = false, spares = false;
    // mapRow is the row the next '|' line fills; -1 means that no map is open.
    int mapX = 0, mapY = 0, mapRow = -1;

    auto addBrick = [&](const std::string& x, const std::string& y, const std::string& t,
                        const std::string& h, int lineNo) {
        // Brick lines, map rows and spares all add their entries here, so the limit holds for the
        // sum of them. Entries are numbered from 1 in the order they appear.
        if (bricks == LevelBricks)
            throw ToolError(ErrorAt(name, lineNo, "more than 50 bricks"));
        ++bricks;
        size_t at = BrickFieldOffset(bricks);
        PutField(l, at, x);
        PutField(l, at + 3, y);
        PutField(l, at + 6, t);
        PutField(l, at + 7, h);
    };

    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        // Map rows are handled before comments and tokens, because '#' and blanks have their own
        // meaning inside them.
        if (line[first] == '|') {
            if (mapRow < 0)
                throw ToolError(ErrorAt(name, lineNo, "a map line needs a map line before it"));
            std::string row = line.substr(first + 1);
            // Drops a closing '|' and the blanks around it, so a map may be drawn with a border on
            // both sides.
            while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '|'))
                row.pop_back();
            for (size_t c = 0; c < row.size();) {
                char ch = row[c];
                if (ch == '.' || ch == ' ') {
                    ++c;
                    continue;
                }
                int type = 0, hard = 0;
                if (ch >= '1' && ch <= '6')
                    type = ch - '0';
                else if (ch >= 'A' && ch <= 'F')
                    type = ch - 'A' + 1, hard = 1;
                else if (ch == '#')
                    type = 6, hard = 1;
                else
                    throw ToolError(ErrorAt(name, lineNo, std::string("map: unknown brick '") + ch + "'"));
                // "1122" is two bricks, "1221" fails at column 1, and "111" fails at column 3,
                // where the second brick has no other half.
                if (c + 1 >= row.size() || row[c + 1] != ch)
                    throw ToolError(
                        ErrorAt(name, lineNo,
                                "map: a brick is two equal characters, column " + std::to_string(c + 1)));
                // With map 10 20, a brick at character 4 of the third row (mapRow 2) gets x = 10 +
                // 40 = 50 and y = 20 + 20 = 40.
                int x = mapX + 10 * int(c), y = mapY + 10 * mapRow;
                addBrick(FieldText(x, 3), FieldText(y, 3), FieldText(type, 1), FieldText(hard, 1), lineNo);
                c += 2;
            }
            // A '|' line without bricks still uses up a row, while a wholly blank line is skipped
            // above and does not.
            ++mapRow;
            continue;
        }
        // Any other line closes the map, even a comment, so a '|' line after it is an error until
        // a new map line.
        mapRow = -1;
        if (line[first] == '#')
            continue;
        std::vector<Token> t = Tokenize(line, name, lineNo);
        // There is a first token for sure: the line has a character that is not a blank, by the
        // same set of blanks Tokenize uses.
        const std::string& word = t[0].text;
        auto want = [&](size_t n) {
            if (t.size() != n + 1)
                throw ToolError(
                    ErrorAt(name, lineNo,
                            "'" + word + "' takes " + std::to_string(n) + (n == 1 ? " value" : " values")));
        };
        if (t[0].quoted) {
            throw ToolError(ErrorAt(name, lineNo, "a line starts with a word, not a quoted text"));
        } else if (word == "set") {
            want(1);
            PutField(l, SetOffset, NumberField(t[1], 1, name, lineNo, "set"));
            haveSet = true;
        } else if (word == "background") {
            want(1);
            std::string n = t[1].text;
            // An unquoted name may be shorter and is padded with blanks below; a quoted one must
            // give all 8 characters itself.
            if (int(n.size()) > 8 || (t[1].quoted && n.size() != 8))
                throw ToolError(ErrorAt(name, lineNo,
                                        t[1].quoted ? "background: a quoted name must be exactly 8 characters"
                                                    : "background: '" + n + "' is longer than 8 characters"));
            PutField(l, NameOffset, n + std::string(8 - n.size(), ' '));
            haveName = true;
        } else if (word == "count") {
            want(1);
            // Only noted here, since bricks may still follow; the number is filled in at the end.
            if (!t[1].quoted && t[1].text == "auto")
                autoCount = true;
            else
                PutField(l, CountOffset, NumberField(t[1], 2, name, lineNo, "count"));
            haveCount = true;
        } else if (word == "brick") {
            want(4);
            addBrick(NumberField(t[1], 3, name, lineNo, "brick x"),
                     NumberField(t[2], 3, name, lineNo, "brick y"),
                     NumberField(t[3], 1, name, lineNo, "brick type"),
                     NumberField(t[4], 1, name, lineNo, "brick hard flag"), lineNo);
        } else if (word == "map") {
            want(2);
            // Going through NumberField first gives the map's corner the same checks and messages
            // as a brick's position.
            mapX = FieldValue(NumberField(t[1], 3, name, lineNo, "map x"));
            mapY = FieldValue(NumberField(t[2], 3, name, lineNo, "map y"));
            mapRow = 0;
        } else if (word == "spares") {
            want(0);
            spares = true;
        } else {
            throw ToolError(ErrorAt(name, lineNo, "unknown line '" + word + "'"));
        }
    }
    if (!haveSet || !haveName || !haveCount)
        throw ToolError(name + ": missing " +
                        (!haveSet    ? "set"
                         : !haveName ? "background"
                                     : "count") +
                        " line");
    if (spares) {
        // With fewer than 20 bricks placed, more than 30 entries are left and the level is
        // refused; with all 50 placed, the spares line adds nothing.
        int free = LevelBricks - bricks;
        if (free > ShelfPlaces)
            throw ToolError(name + ": " + std::to_string(free) + " spare entries, the shelf holds " +
                            std::to_string(ShelfPlaces));
        for (int k = 0; k < free; ++k)
            addBrick(FieldText(SparePlace.x, 3), FieldText(SparePlace.y, 3), FieldText(SpareType, 1), "1",
                     lineNo);
    }
    if (bricks != LevelBricks)
        throw ToolError(name + ": " + std::to_string(bricks) + " of 50 bricks (add a spares line)");
    // Must come after the spares, when the record holds all its bricks, because the count is taken
    // from the record itself.
    if (autoCount)
        PutField(l, CountOffset, FieldText(ReachableBreakable(l), 2));
    return l;
}

// Writes the 50 entries one by one as brick lines; maps, spares and an automatic count come out as
// the plain entries and number they turned into.
std::string FormatLevelText(const LevelRecord& l)
{
    std::string out = "# BLX level: set, background, bricks to clear, then 50 bricks (x y type hard)\n";
    out += "set " + FormatField(l.Field(SetOffset, 1), 1, 1) + "\n";
    std::string n = l.Background();
    std::string trimmed = n;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    // An all-blank name has to be quoted, or the background line would have no value and could not
    // be parsed. Trailing blanks of a plain name can go, since the parser pads them back.
    bool plain = !trimmed.empty() && trimmed.find_first_of(" \"\\#") == std::string::npos;
    for (unsigned char c : trimmed)
        plain = plain && c > 32 && c < 127;
    out += "background " + (plain ? trimmed : Quote(n)) + "\n";
    out += "count " + FormatField(l.Field(CountOffset, 2), 2, 1) + "\n";
    for (int i = 1; i <= LevelBricks; ++i) {
        size_t at = BrickFieldOffset(i);
        out += "brick " + FormatField(l.Field(at, 3), 3, 3) + " " + FormatField(l.Field(at + 3, 3), 3, 3) +
               " " + FormatField(l.Field(at + 6, 1), 1, 1) + " " + FormatField(l.Field(at + 7, 1), 1, 1) +
               "\n";
    }
    return out;
}

} // namespace blxkit
