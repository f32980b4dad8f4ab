/*
 * Draws sprites, shapes, text and picture files on the 320 x 200 screen by writing to the PC's
 * video memory, one byte a pixel. Sprites travel through sheets: CaptureSprite stores a size
 * header and the pixels in a slot, and PutSprite reads them back. Sprites that do not fit raise a
 * Fatal, while lines, boxes and circles are cut at the screen's edge. Text shares a cursor counted
 * from 1 and a current colour kept in Game, and goes to the text screen when mode 13h is not set.
 */
#include "display/Images.h"

#include "formats/ScreenImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace blx {
namespace {

[[noreturn]] void IllegalFunctionCall()
{
    throw Fatal("Illegal function call");
}

bool OnScreen(int x, int y)
{
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
}

bool GraphicsMode(const Game& g)
{
    return g.pc.VideoMode() == 0x13;
}

// Copies one row of pixels by words: a sprite row is short, and a block move's start-up would cost
// more than its bytes.
void CopyRow(uint8_t* to, const uint8_t* from, int n)
{
    int i = 0;
    // A row of 20 goes as two moves of 8 and four single bytes, so nothing past its end is
    // touched.
    for (; i + 8 <= n; i += 8)
        std::memcpy(to + i, from + i, 8);
    for (; i < n; ++i)
        to[i] = from[i];
}

// Exclusive-or of one row of pixels onto the screen, by words like CopyRow.
void XorRow(uint8_t* to, const uint8_t* from, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // The bytes pass through local words because neither pointer need be aligned to 8.
        uint64_t screen = 0, image = 0;
        std::memcpy(&screen, to + i, 8);
        std::memcpy(&image, from + i, 8);
        screen ^= image;
        std::memcpy(to + i, &screen, 8);
    }
    for (; i < n; ++i)
        to[i] ^= from[i];
}

} // namespace

std::vector<uint8_t> ReadDataFile(Game& g, std::string_view fileName, size_t maxBytes)
{
    auto bytes = g.pc.Files().Read(fileName, maxBytes);
    if (!bytes)
        throw Fatal("File not found: " + std::string(fileName));
    return std::move(*bytes);
}

void LoadScreenImage(Game& g, std::string_view fileName)
{
    const auto file = ReadDataFile(g, fileName, ScreenImageFileBytes);
    // The header takes seven bytes, so this must come before the header is dereferenced below.
    if (file.size() < 7)
        throw Fatal("Input past end of file: " + std::string(fileName));
    const ImageHeader header = *ReadImageHeader(file);
    const size_t length = header.length;
    if (!ImageBytes(file))
        throw Fatal("Input past end of file: " + std::string(fileName));
    // Every image goes to video memory; a header that points anywhere else is refused.
    const uint32_t start = header.Start();
    // The end may be exactly 0xB0000. A full screen of 64000 bytes at 0xA0000 ends at 0xAFA00. The
    // lower bound also keeps the subtraction below from wrapping.
    if (start < 0xA0000 || start + length > 0xB0000)
        throw Fatal("Bad file format: " + std::string(fileName));
    g.pc.WriteBlock(0xA000, uint16_t(start - 0xA0000), std::span(file).subspan(7, length));
}

// The corners may come in any order, and both belong to the sprite.
void CaptureSprite(Game& g, int x1, int y1, int x2, int y2, SpriteSheet& sheet, int slot)
{
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (!OnScreen(left, top) || !OnScreen(right, bottom))
        IllegalFunctionCall();
    const int w = right - left + 1, h = bottom - top + 1;
    // Checked before the first write, so a sprite too large for the slot leaves the sheet as it
    // was.
    if (size_t(4 + w * h) > sheet.RoomFrom(slot))
        IllegalFunctionCall();
    uint8_t* out = sheet.Slot(slot);
    // The width is stored in bits, low byte first: 319 pixels give 2552, stored as F8 09.
    const int bits = 8 * w;
    out[0] = uint8_t(bits), out[1] = uint8_t(bits >> 8);
    out[2] = uint8_t(h), out[3] = uint8_t(h >> 8);
    const uint8_t* screen = g.pc.VideoMemory();
    for (int r = 0; r < h; ++r)
        CopyRow(out + 4 + r * w, screen + (top + r) * ScreenWidth + left, w);
}

void PutSprite(Game& g, int x, int y, const SpriteSheet& sheet, int slot, DrawMode mode)
{
    // The four header bytes must lie within the sheet before the width and height are read from
    // it.
    if (sheet.RoomFrom(slot) < 4)
        IllegalFunctionCall();
    const int w = sheet.Width(slot), h = sheet.Height(slot);
    // A sprite is drawn whole or not at all: one 20 wide may start at x = 300 but not at 301.
    if (x < 0 || y < 0 || x + w > ScreenWidth || y + h > ScreenHeight ||
        size_t(4 + w * h) > sheet.RoomFrom(slot))
        IllegalFunctionCall();
    const uint8_t* image = sheet.Slot(slot) + 4;
    uint8_t* screen = g.pc.VideoMemory() + y * ScreenWidth + x;
    if (mode == DrawMode::Opaque) {
        for (int r = 0; r < h; ++r)
            CopyRow(screen + r * ScreenWidth, image + r * w, w);
        return;
    }
    // Putting the same sprite twice at the same place this way restores what was there.
    for (int r = 0; r < h; ++r)
        XorRow(screen + r * ScreenWidth, image + r * w, w);
}

void FillBox(Game& g, int x1, int y1, int x2, int y2, int colour)
{
    // Cut to the screen: -5 to 10 fills 0 to 10. A box wholly to the left, -10 to -5, gives left 0
    // and right -5, and nothing is drawn.
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), ScreenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), ScreenHeight - 1);
    for (int y = top; y <= bottom; ++y)
        if (left <= right)
            std::memset(g.pc.VideoMemory() + y * ScreenWidth + left, colour & 0xFF, size_t(right - left + 1));
}

void DrawLine(Game& g, int x1, int y1, int x2, int y2, int colour)
{
    // A negative colour stands for the current one.
    if (colour < 0)
        colour = g.CurrentColour;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // Bresenham's error term, with dy kept negative so one loop serves all directions. From 0, 0
    // to 3, 1 it starts at 2 and plots 0, 0, then 1, 0, then 2, 1 and 3, 1.
    int err = dx + dy;
    for (;;) {
        // Points off the screen are dropped one by one, and the walk still goes on to the end
        // point.
        SetPixel(g, x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x1 += sx;
        if (e2 <= dx)
            err += dx, y1 += sy;
    }
}

void SetPixel(Game& g, int x, int y, int colour)
{
    if (OnScreen(x, y))
        g.pc.VideoMemory()[y * ScreenWidth + x] = uint8_t(colour);
}

int GetPixel(Game& g, int x, int y)
{
    // -1 cannot be mistaken for a colour, which is 0 to 255.
    return OnScreen(x, y) ? g.pc.VideoMemory()[y * ScreenWidth + x] : -1;
}

void DrawCircle(Game& g, int x, int y, float radius, int colour)
{
    if (radius < 0)
        IllegalFunctionCall();
    // An ellipse whose vertical radius is 213/256 of the horizontal one: round on a 4:3 display.
    const double rx = radius, ry = radius * 213.0 / 256.0;
    const auto plot4 = [&](int dx, int dy) {
        SetPixel(g, x + dx, y + dy, colour);
        SetPixel(g, x - dx, y + dy, colour);
        SetPixel(g, x + dx, y - dy, colour);
        SetPixel(g, x - dx, y - dy, colour);
    };
    const int maxX = int(std::lround(rx)), maxY = int(std::lround(ry));
    // Walk both axes so the outline has no gaps where it runs steep or flat.
    for (int dx = 0; dx <= maxX; ++dx) {
        // Rounding can take dx past the radius: 2.6 gives a last step of 3. The limit of 1 keeps
        // the square root's argument from going negative, and radius 0 avoids the division and
        // plots the centre.
        const double t = rx > 0 ? std::min(1.0, dx / rx) : 1.0;
        plot4(dx, int(std::lround(ry * std::sqrt(1 - t * t))));
    }
    for (int dy = 0; dy <= maxY; ++dy) {
        const double t = ry > 0 ? std::min(1.0, dy / ry) : 1.0;
        plot4(int(std::lround(rx * std::sqrt(1 - t * t))), dy);
    }
}

void ClearScreen(Game& g)
{
    if (GraphicsMode(g))
        std::memset(g.pc.VideoMemory(), 0, ScreenWidth * ScreenHeight);
    else
        g.pc.Text().Clear();
    g.CursorRow = 1;
    g.CursorColumn = 1;
}

void SetTextColour(Game& g, int colour)
{
    g.CurrentColour = Int(colour & 0xFF);
}

void MoveTextCursor(Game& g, int row, int column)
{
    // Graphics characters are 8 pixels wide, so 320 pixels hold 40.
    const int columns = GraphicsMode(g) ? 40 : 80;
    if (row < 1 || row > 25 || column < 1 || column > columns)
        IllegalFunctionCall();
    g.CursorRow = Int(row);
    g.CursorColumn = Int(column);
    // The text screen counts rows and columns from 0, the game from 1.
    if (!GraphicsMode(g))
        g.pc.Text().MoveCursor(row - 1, column - 1);
}

namespace {

// Past the last row the graphics screen moves up one text row, as the text screen does.
void NextGraphicsRow(Game& g)
{
    g.CursorColumn = 1;
    if (++g.CursorRow <= 25)
        return;
    g.CursorRow = 25;
    uint8_t* screen = g.pc.VideoMemory();
    // The two ranges overlap, so this has to be memmove.
    std::memmove(screen, screen + 8 * ScreenWidth, 192 * ScreenWidth);
    std::memset(screen + 192 * ScreenWidth, 0, 8 * ScreenWidth);
}

void DrawCharacter(Game& g, uint8_t ch)
{
    if (g.CursorRow < 1 || g.CursorRow > 25 || g.CursorColumn < 1 || g.CursorColumn > 40)
        IllegalFunctionCall();
    // Eight bytes a character, one for each pixel row, the highest bit leftmost. Clear bits are
    // drawn in colour 0, so the cell's old contents vanish.
    const uint8_t* shape = g.pc.RomFont() + ch * 8;
    uint8_t* cell = g.pc.VideoMemory() + 8 * (g.CursorRow - 1) * ScreenWidth + 8 * (g.CursorColumn - 1);
    const auto colour = uint8_t(g.CurrentColour);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cell[r * ScreenWidth + c] = (shape[r] & (0x80 >> c)) ? colour : 0;
}

} // namespace

void PrintText(Game& g, std::string_view text, bool endLine)
{
    if (!GraphicsMode(g)) {
        g.pc.Text().Write(text);
        if (endLine)
            g.pc.Text().Write("\r\n");
        // The text screen does its own wrapping, so the cursor is read back from it.
        g.CursorRow = Int(g.pc.Text().Row() + 1);
        g.CursorColumn = Int(g.pc.Text().Column() + 1);
        return;
    }
    for (const char ch : text) {
        // The wrap waits for the next character: after 40 characters the column is 41, and an
        // ended line then moves down one row, not two.
        if (g.CursorColumn > 40)
            NextGraphicsRow(g);
        DrawCharacter(g, uint8_t(ch));
        ++g.CursorColumn;
    }
    if (endLine)
        NextGraphicsRow(g);
}

void PrintNumber(Game& g, int n, bool endLine)
{
    PrintText(g, NumberText(n), endLine);
}

void SetGraphicsMode(Game& g)
{
    Regs r;
    r.ax = 0x0013;
    g.pc.Interrupt(0x10, r);
    g.CurrentColour = 15;
    g.CursorRow = g.CursorColumn = 1;
}

void SetTextMode(Game& g)
{
    Regs r;
    r.ax = 0x0003;
    g.pc.Interrupt(0x10, r);
    g.CursorRow = g.CursorColumn = 1;
}

} // namespace blx
