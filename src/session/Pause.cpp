#include "session/Pause.h"

#include "pc/RomFont.h"

#include <string_view>

namespace blx {
namespace {

// Text in the ROM's 8 x 8 characters, each pixel a block of `size`, centred on row `top`.
void DrawText(Picture& p, std::string_view text, int top, int size, uint32_t colour)
{
    const int left = (p.width - int(text.size()) * 8 * size) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto& shape = RomFont8x8[static_cast<unsigned char>(text[i])];
        for (int row = 0; row < 8 * size; ++row)
            for (int col = 0; col < 8 * size; ++col)
                if (shape[row / size] & (0x80 >> (col / size))) {
                    const int x = left + int(i) * 8 * size + col, y = top + row;
                    if (x >= 0 && x < p.width && y >= 0 && y < p.height)
                        p.pixels[size_t(y) * p.width + x] = colour;
                }
    }
}

} // namespace

void DrawPauseOverlay(Picture& p)
{
    if (p.width <= 0 || p.height <= 0)
        return;
    for (uint32_t& px : p.pixels)
        px = (px >> 2) & 0x3F3F3F; // a quarter of the light
    // 320 x 200 in the graphics mode, 640 x 400 for the text screen: the box in the picture's units.
    const int unit = p.width >= 640 ? 2 : 1;
    const int boxW = 200 * unit, boxH = 56 * unit;
    const int x0 = (p.width - boxW) / 2, y0 = (p.height - boxH) / 2;
    for (int y = y0; y < y0 + boxH; ++y)
        for (int x = x0; x < x0 + boxW; ++x) {
            const bool edge =
                x < x0 + unit || x >= x0 + boxW - unit || y < y0 + unit || y >= y0 + boxH - unit;
            p.pixels[size_t(y) * p.width + x] = edge ? 0xE0E0E0 : 0x202840;
        }
    DrawText(p, "PAUSED", y0 + 10 * unit, 2 * unit, 0xFFFFFF);
    DrawText(p, "Click or press a key", y0 + 36 * unit, unit, 0xC0C0C0);
}

} // namespace blx
