// The 80 x 25 text screen in segment B800h, written through the BIOS teletype output: a cursor,
// carriage return, line feed, wrapping and scrolling, characters in code page 437.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blx {

class TextScreen
{
public:
    static constexpr int Columns = 80, Rows = 25;
    static constexpr size_t Bytes = Columns * Rows * 2; // a character and an attribute per cell
    static constexpr uint8_t DefaultAttribute = 0x07;

    explicit TextScreen(std::span<uint8_t, Bytes> cells) : cells_(cells) {}

    void Clear();
    // Writes bytes at the cursor: CR to column 0, LF down a row, BS one back; the rest are characters.
    void Write(std::string_view bytes);
    void MoveCursor(int row, int column); // 0-based
    int Row() const { return row_; }
    int Column() const { return column_; }
    uint8_t CharAt(int row, int column) const { return cells_[(row * Columns + column) * 2]; }
    // The screen as UTF-8 lines, trailing blanks and trailing empty lines dropped.
    std::string ToUtf8() const;

private:
    void LineFeed();

    std::span<uint8_t, Bytes> cells_;
    int row_ = 0, column_ = 0;
};

// The Unicode character that code page 437 shows for a byte.
char32_t Cp437ToUnicode(uint8_t c);
std::string Utf8(char32_t c);

} // namespace blx
