// Drawing on the 320 x 200, 256-colour screen: screen images, sprites captured and drawn opaque or by
// exclusive-or, boxes, lines, pixels, circles, and text in 8 x 8 cells of a 40 x 25 grid.
#pragma once
#include "formats/FormatError.h"
#include "formats/Numbers.h"
#include "formats/ScreenImage.h"
#include "state/Game.h"

#include <string>
#include <string_view>

namespace blx {

enum class DrawMode
{
    Opaque,
    Xor
};

// Reads a screen image file (7-byte header, then the data) and copies the data where the header says.
void LoadScreenImage(Game& g, std::string_view fileName);
// Copies the screen rectangle spanned by two corners into a sheet's slot as a sprite image.
void CaptureSprite(Game& g, int x1, int y1, int x2, int y2, SpriteSheet& sheet, int slot);
// Draws a slot's sprite image with its top-left pixel at (x, y); it must lie wholly on the screen.
void PutSprite(Game& g, int x, int y, const SpriteSheet& sheet, int slot, DrawMode mode);
void FillBox(Game& g, int x1, int y1, int x2, int y2, int colour);
// A straight line including both end points; a colour below 0 means the current colour.
void DrawLine(Game& g, int x1, int y1, int x2, int y2, int colour = -1);
void SetPixel(Game& g, int x, int y, int colour);
int GetPixel(Game& g, int x, int y);
// The outline of a circle that looks round on a 4:3 display, clipped to the screen.
void DrawCircle(Game& g, int x, int y, float radius, int colour);
void ClearScreen(Game& g);

void SetTextColour(Game& g, int colour);
void MoveTextCursor(Game& g, int row, int column);
// Prints at the text cursor: in the graphics mode into 8 x 8 cells in the current colour on colour 0,
// in the text mode on the 80 x 25 text screen.
void PrintText(Game& g, std::string_view text, bool endLine = false);
// NumberText (formats/Numbers.h): a number as the game prints it.
void PrintNumber(Game& g, int n, bool endLine = false);

// Switches to the 320 x 200, 256-colour mode (clears the screen, colour 15, cursor home).
void SetGraphicsMode(Game& g);
// Switches to the 80 x 25 text mode and clears it.
void SetTextMode(Game& g);

// A data file, or as much of it as the reader needs (`maxBytes`); a missing one stops the program with
// "File not found" and its name.
std::vector<uint8_t> ReadDataFile(Game& g, std::string_view fileName,
                                  size_t maxBytes = Dos::DefaultReadLimit);
// What a format reader gives (formats/), its stop on a file that does not hold its format made the
// game's run-time failure with the same one line ("Input past end of file: title.spc").
template <typename Read> auto Reading(Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const FormatError& e) {
        throw Fatal(e.what());
    }
}
// The most of a screen image file its header can describe: the header and 65535 bytes of picture.
inline constexpr size_t ScreenImageFileBytes = ImageHeaderBytes + 65535;

} // namespace blx
