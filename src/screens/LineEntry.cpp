// Keyboard line entry for the password and the high-score name: the typed line is echoed at the
// text cursor in the current colour, Enter ends it, Backspace takes the last character back, and a
// line that does not make one entry is refused with "Redo from start".
#include "display/Images.h"
#include "screens/Screens.h"

namespace blx {
namespace {

constexpr size_t MaxLine = 255; // characters a typed line holds; more are not taken
constexpr char Enter = '\r', Backspace = '\b', Tab = '\t';

// Moves the text cursor back over the last echoed character and blanks its cell.
void TakeBackEcho(Game& g)
{
    int row = g.CursorRow, column = g.CursorColumn - 1;
    if (column < 1) {
        if (row <= 1)
            return;
        --row;
        column = 40;
    }
    MoveTextCursor(g, row, column);
    PrintText(g, " ");
    MoveTextCursor(g, row, column);
}

// Reads keys until Enter, echoing them; gives the line as typed.
std::string TypeLine(Game& g)
{
    std::string line;
    for (;;) {
        const std::string key = g.pc.ReadKey();
        if (key.size() != 1)
            continue; // nothing typed, or a key without a character
        const char c = key[0];
        if (c == Enter) {
            PrintText(g, "", true);
            return line;
        }
        if (c == Backspace) {
            if (!line.empty()) {
                line.pop_back();
                TakeBackEcho(g);
            }
            continue;
        }
        if ((uint8_t(c) < 32 && c != Tab) || c == 127 || line.size() >= MaxLine)
            continue;
        line += c;
        PrintText(g, std::string(1, c == Tab ? ' ' : c));
    }
}

} // namespace

// What a typed line gives: leading blanks and tabs dropped; a quoted entry without its quotes; any
// other entry without its trailing blanks. A comma outside quotes or text after them gives nothing.
std::optional<std::string> ParseEntry(std::string_view line)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string();
    line.remove_prefix(first);
    const size_t last = line.find_last_not_of(' ');
    line = line.substr(0, last + 1);
    if (line.front() == '"') {
        const size_t close = line.find('"', 1);
        if (close == std::string_view::npos)
            return std::string(line.substr(1));
        if (close + 1 != line.size())
            return std::nullopt;
        return std::string(line.substr(1, close - 1));
    }
    if (line.find(',') != std::string_view::npos)
        return std::nullopt;
    return std::string(line);
}

// Prints the prompt and reads one entry; a refused line is answered with "Redo from start" on the
// next row and typed again below it.
std::string ReadLine(Game& g, const std::string& prompt)
{
    for (;;) {
        PrintText(g, prompt);
        if (auto entry = ParseEntry(TypeLine(g)))
            return *entry;
        PrintText(g, "Redo from start", true);
    }
}

// The text with the letters a..z made capitals.
std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

} // namespace blx
