/*
 * Keeps a cursor over a caller-owned grid of character and attribute byte pairs, and turns that
 * grid into Unicode text. Write stores characters at the cursor and goes through LineFeed both for
 * line feeds and for wrapping, so scrolling happens in one place. The cursor stays inside the grid
 * between calls, which lets Write index cells without a check. ToUtf8 only reads the cells,
 * passing each byte through Cp437ToUnicode and then Utf8.
 */
#include "pc/TextScreen.h"

#include <algorithm>
#include <array>

namespace blx {

void TextScreen::Clear()
{
    for (int i = 0; i < Columns * Rows; ++i) {
        cells_[i * 2] = ' ';
        cells_[i * 2 + 1] = DefaultAttribute;
    }
    row_ = column_ = 0;
}

void TextScreen::MoveCursor(int row, int column)
{
    // Out-of-range positions are clamped, not rejected: column 80 becomes 79, row -1 becomes 0.
    row_ = row < 0 ? 0 : row >= Rows ? Rows - 1 : row;
    column_ = column < 0 ? 0 : column >= Columns ? Columns - 1 : column;
}

void TextScreen::LineFeed()
{
    // The column is left alone, so a bare line feed continues below the same column.
    if (++row_ < Rows)
        return;
    row_ = Rows - 1;
    // Moves rows 1 to 24 up by 160 bytes, attributes included. The ranges overlap, which a forward
    // copy allows because the destination starts first.
    std::copy(cells_.begin() + Columns * 2, cells_.end(), cells_.begin());
    for (int c = 0; c < Columns; ++c) {
        cells_[((Rows - 1) * Columns + c) * 2] = ' ';
        cells_[((Rows - 1) * Columns + c) * 2 + 1] = DefaultAttribute;
    }
}

void TextScreen::Write(std::string_view bytes)
{
    for (const char ch : bytes) {
        switch (ch) {
        case '\r':
            column_ = 0;
            break;
        case '\n':
            LineFeed();
            break;
        case '\b':
            // Stops at column 0 without going back to the row above, and erases nothing.
            if (column_ > 0)
                --column_;
            break;
        case '\a':
            break;
        default:
            // Only the character byte changes; the cell keeps its attribute. Control codes without
            // a case above, such as tab, are stored too.
            cells_[(row_ * Columns + column_) * 2] = uint8_t(ch);
            // Wraps as soon as the last column is filled: a character at row 24, column 79 scrolls
            // at once and ends up on row 23.
            if (++column_ == Columns) {
                column_ = 0;
                LineFeed();
            }
        }
    }
}

std::string TextScreen::ToUtf8() const
{
    std::string out, pending;
    for (int r = 0; r < Rows; ++r) {
        int end = Columns;
        while (end > 0 && (CharAt(r, end - 1) == ' ' || CharAt(r, end - 1) == 0))
            --end;
        std::string line;
        for (int c = 0; c < end; ++c)
            line += Utf8(Cp437ToUnicode(CharAt(r, c)));
        // Blank rows wait here until a later row has text, so "A" on row 0 and "B" on row 2 give
        // "A\n\nB\n", and a blank screen gives an empty string.
        pending += line + "\n";
        if (!line.empty()) {
            out += pending;
            pending.clear();
        }
    }
    return out;
}

char32_t Cp437ToUnicode(uint8_t c)
{
    static constexpr std::array<char16_t, 32> Low = {
        u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
        u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
        u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
        u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};
    static constexpr std::array<char16_t, 128> High = {
        u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7', u'\u00EA',
        u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5', u'\u00C9', u'\u00E6',
        u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9', u'\u00FF', u'\u00D6', u'\u00DC',
        u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192', u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA',
        u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA', u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC',
        u'\u00A1', u'\u00AB', u'\u00BB', u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561',
        u'\u2562', u'\u2556', u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B',
        u'\u2510', u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
        u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567', u'\u2568',
        u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B', u'\u256A', u'\u2518',
        u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580', u'\u03B1', u'\u00DF', u'\u0393',
        u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4', u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4',
        u'\u221E', u'\u03C6', u'\u03B5', u'\u2229', u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320',
        u'\u2321', u'\u00F7', u'\u2248', u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2',
        u'\u25A0', u'\u00A0'};
    if (c < 32)
        return Low[c];
    if (c == 0x7F)
        return U'\u2302';
    if (c < 0x80)
        return c;
    // Byte DBh takes entry 5Bh (91), U+2588.
    return High[c - 0x80];
}

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        // Three bytes reach up to U+FFFF, enough for every table entry: U+2588 becomes E2 96 88.
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

} // namespace blx
