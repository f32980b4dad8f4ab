/*
 * Turns what the PC's display holds into a picture of 0xRRGGBB pixels. The DAC is converted to 256
 * colours first; then mode 13h maps each video byte through them, and any other mode is drawn as
 * text from character cells and the ROM font.
 */
#include "host/Picture.h"

namespace blx {
namespace {

constexpr int GraphicsWidth = 320, GraphicsHeight = 200;
constexpr int CellWidth = 8, CellHeight = 16; // each ROM character row shown twice

uint32_t Colour(const Vga::Rgb& rgb)
{
    return uint32_t(WidenLevel(rgb[0])) << 16 | uint32_t(WidenLevel(rgb[1])) << 8 | WidenLevel(rgb[2]);
}

// Old pixels are not cleared, so the caller has to write the whole picture. A picture reused at
// the same size needs no new allocation.
void Resize(Picture& out, int width, int height)
{
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height));
}

} // namespace

bool ShowsGraphics(const Pc& pc)
{
    return pc.VideoMode() == 0x13;
}

void RenderPicture(const Pc& pc, Picture& out)
{
    // Converted once per picture, which leaves one table lookup for each of the 64000 graphics
    // pixels.
    uint32_t colours[256];
    const auto& dac = pc.Video().Dac();
    for (int i = 0; i < 256; ++i)
        colours[i] = Colour(dac[size_t(i)]);

    if (ShowsGraphics(pc)) {
        Resize(out, GraphicsWidth, GraphicsHeight);
        const uint8_t* video = pc.VideoMemory();
        for (size_t i = 0; i < out.pixels.size(); ++i)
            out.pixels[i] = colours[video[i]];
        return;
    }

    // Text: character and attribute per cell; foreground in the low four bits, background in the next
    // three (the top bit blinks, which a still picture does not show).
    Resize(out, TextScreen::Columns * CellWidth, TextScreen::Rows * CellHeight);
    const uint8_t* cells = pc.TextMemory();
    const uint8_t* font = pc.RomFont();
    for (int row = 0; row < TextScreen::Rows; ++row)
        for (int column = 0; column < TextScreen::Columns; ++column) {
            const uint8_t ch = cells[(row * TextScreen::Columns + column) * 2];
            const uint8_t attribute = cells[(row * TextScreen::Columns + column) * 2 + 1];
            const uint32_t fg = colours[attribute & 0x0F], bg = colours[(attribute >> 4) & 0x07];
            for (int y = 0; y < CellHeight; ++y) {
                // Eight font bytes per character, each used for two lines: character 65 at y = 5
                // reads byte 65 * 8 + 2 = 522.
                const uint8_t bits = font[ch * 8 + y / 2];
                uint32_t* line = &out.pixels[size_t(row * CellHeight + y) * size_t(out.width) +
                                             size_t(column * CellWidth)];
                // The highest bit is the leftmost pixel.
                for (int x = 0; x < CellWidth; ++x)
                    line[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
}

} // namespace blx
