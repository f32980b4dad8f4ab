// The font picture "lemfont.fnt": a screen image (formats/ScreenImage.h) whose top 16 rows hold the
// title's 66 glyphs in cells of 6 x 8 pixels, 53 to a row from the top-left corner. Glyph k (1..64)
// is the character of code k + 32; 66 is the blank every other character scrolls as.
#pragma once
#include "formats/PlayField.h"
#include "formats/ScreenImage.h"

#include <cstdint>
#include <span>

namespace blx {

inline constexpr int GlyphCount = 66;
inline constexpr int BlankGlyph = 66;
inline constexpr int GlyphWidth = 6, GlyphHeight = 8;
inline constexpr int GlyphsPerRow = 53;
inline constexpr int FontRows = 2 * GlyphHeight; // the picture's rows the glyphs fill

// The top-left of glyph k's cell.
constexpr Place GlyphCell(int k)
{
    return {GlyphWidth * ((k - 1) % GlyphsPerRow), GlyphHeight * ((k - 1) / GlyphsPerRow)};
}

// The glyph a character scrolls as: codes 33..96 have their own, everything else is the blank.
constexpr int GlyphIndex(char c)
{
    const int code = uint8_t(c);
    return code >= 33 && code <= 96 ? code - 32 : BlankGlyph;
}

// What keeps a screen image file from being the font: fewer bytes than its header announces, or a
// picture that does not load at the top-left of the screen, or does not cover the glyph rows, or
// runs past the end of the screen.
enum class FontFault
{
    None,
    Short,
    BadFormat
};
FontFault CheckFontFile(std::span<const uint8_t> file);

} // namespace blx
