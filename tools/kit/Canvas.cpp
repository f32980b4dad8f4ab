/*
 * Draws shapes, text and picture parts into a picture of palette indices, and builds the palettes
 * for such pictures. The drawing methods all end in Canvas::Set, which drops pixels outside the
 * picture and negative colours. So shapes may hang over the edge, and a shader can return -1 to
 * leave a pixel as it was. Later drawing covers earlier drawing, so the order of calls matters.
 */
#include "Canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace blxkit {

void PaletteBuilder::Set(int index, Rgb c)
{
    // Channels are held to 0..63, so a colour read back with Get may differ from the one that was
    // set.
    auto clamp = [](int v) { return uint8_t(std::clamp(v, 0, 63)); };
    palette.rgb[size_t(index)] = {clamp(c.r), clamp(c.g), clamp(c.b)};
}

void PaletteBuilder::Ramp(int first, int count, Rgb from, Rgb to)
{
    for (int i = 0; i < count; ++i) {
        // The step is count - 1, so both end colours are hit exactly; a single entry takes the
        // first and avoids a division by zero. Five entries from 0 to 63 give 0, 16, 32, 47, 63.
        double t = count == 1 ? 0.0 : double(i) / (count - 1);
        auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        Set(first + i, {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)});
    }
}

// Spreads the entries evenly over all the stops, of which there must be at least two. With three
// stops and five entries t runs 0, 0.5, 1, 1.5, 2, so entries 0, 2 and 4 are the stops themselves.
void PaletteBuilder::Ramps(int first, int count, std::initializer_list<Rgb> stops)
{
    std::vector<Rgb> s(stops);
    for (int i = 0; i < count; ++i) {
        double t = count == 1 ? 0.0 : double(i) * double(s.size() - 1) / (count - 1);
        // The last entry would start a segment past the end; the cap keeps it in the last segment
        // with f = 1, which is the last stop.
        size_t k = std::min(size_t(t), s.size() - 2);
        double f = t - double(k);
        auto mix = [&](int a, int b) { return int(std::lround(a + (b - a) * f)); };
        Set(first + i, {mix(s[k].r, s[k + 1].r), mix(s[k].g, s[k + 1].g), mix(s[k].b, s[k + 1].b)});
    }
}

Rgb PaletteBuilder::Get(int index) const
{
    const auto& c = palette.rgb[size_t(index)];
    return {c[0], c[1], c[2]};
}

Canvas::Canvas(int rows)
{
    pic_.rows = rows;
    pic_.pixels.assign(size_t(rows) * ScreenWidth, 0);
}

void Canvas::Set(int x, int y, int colour)
{
    // Colours above 255 are not caught and would lose their upper bits below.
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= pic_.rows || colour < 0)
        return;
    pic_.pixels[size_t(y) * ScreenWidth + size_t(x)] = uint8_t(colour);
}

int Canvas::Get(int x, int y) const
{
    // -1 cannot be a colour, and Set ignores it, so a value read outside can be passed on without
    // harm.
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= pic_.rows)
        return -1;
    return pic_.At(x, y);
}

// Both corners belong to the area and may come in any order; equal corners fill one pixel.
void Canvas::Fill(int x1, int y1, int x2, int y2, int colour)
{
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            Set(x, y, colour);
}

void Canvas::Frame(int x1, int y1, int x2, int y2, int colour)
{
    HLine(x1, x2, y1, colour);
    HLine(x1, x2, y2, colour);
    VLine(x1, y1, y2, colour);
    VLine(x2, y1, y2, colour);
}

// Draws depth nested frames, each one pixel further in. The corners must be given top left first,
// since the inset is added to one and taken from the other. The dark lines start one pixel late,
// which leaves the top right and bottom left corners light.
void Canvas::Bevel(int x1, int y1, int x2, int y2, int light, int dark, int depth)
{
    for (int d = 0; d < depth; ++d) {
        HLine(x1 + d, x2 - d, y1 + d, light);
        VLine(x1 + d, y1 + d, y2 - d, light);
        HLine(x1 + d + 1, x2 - d, y2 - d, dark);
        VLine(x2 - d, y1 + d + 1, y2 - d, dark);
    }
}

void Canvas::HLine(int x1, int x2, int y, int colour)
{
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
        Set(x, y, colour);
}

void Canvas::VLine(int x, int y1, int y2, int colour)
{
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        Set(x, y, colour);
}

// Bresenham's line in whole numbers for every direction, with both ends drawn. dy is kept negative
// so that one error term serves both axes. From 0,0 to 3,1 it sets 0,0, 1,0, 2,1 and 3,1.
void Canvas::Line(int x1, int y1, int x2, int y2, int colour)
{
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x1, y1, colour);
        if (x1 == x2 && y1 == y2)
            break;
        // Taken once before err changes, so both tests judge the same state and a step can be
        // diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Canvas::Shade(int x1, int y1, int x2, int y2, const std::function<int(int, int)>& shader)
{
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
            Set(x, y, shader(x, y));
}

void Canvas::Disc(double cx, double cy, double rx, double ry,
                  const std::function<int(int, int, double, double)>& shader)
{
    for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
        for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
            // Measured at the pixel's centre and scaled to the radii, so u and v run from -1 to 1
            // inside. With cx = 10 and rx = 2 the middle row covers x = 8 to 11. Both radii must
            // be above zero.
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
                Set(x, y, shader(x, y, u, v));
        }
}

void Canvas::Disc(double cx, double cy, double rx, double ry, int colour)
{
    Disc(cx, cy, rx, ry, [colour](int, int, double, double) { return colour; });
}

void Canvas::Ring(double cx, double cy, double rx, double ry, double thickness, int colour)
{
    double irx = rx - thickness, iry = ry - thickness;
    Disc(cx, cy, rx, ry, [&](int, int, double u, double v) {
        // u * rx is the distance in pixels again, now measured against the inner radius. With rx =
        // 10 and thickness 2, u = 0.85 gives 8.5 / 8 and is painted, while u = 0.75 gives 7.5 / 8
        // and is left alone. A thickness that reaches a radius makes a full disc.
        double iu = u * rx / irx, iv = v * ry / iry;
        return (irx <= 0 || iry <= 0 || iu * iu + iv * iv > 1.0) ? colour : -1;
    });
}

bool Canvas::GlyphPixel(const FontFace& font, char c, int x, int y)
{
    // Small letters use the shapes of the capitals. A character the font lacks has no pixels but
    // still takes up its width in ShadedText.
    const uint8_t* rows = font.rows(char(std::toupper(static_cast<unsigned char>(c))));
    if (!rows || x < 0 || y < 0 || x >= font.width || y >= font.height)
        return false;
    // The leftmost pixel is the highest bit used: in a font 5 wide, x = 0 reads bit 4.
    return (rows[y] >> (font.width - 1 - x)) & 1;
}

int Canvas::TextWidth(const std::string& text, const FontFace& font, int scale)
{
    if (text.empty())
        return 0;
    // The gap after the last character is not counted: "AB" in a font 5 wide at scale 2 is 2 * 6 *
    // 2 - 2 = 22.
    return int(text.size()) * (font.width + 1) * scale - scale;
}

void Canvas::ShadedText(int x, int y, const std::string& text, const FontFace& font, int scale,
                        const std::function<int(int, int, int)>& shader)
{
    for (char c : text) {
        for (int gy = 0; gy < font.height; ++gy)
            for (int gx = 0; gx < font.width; ++gx)
                if (GlyphPixel(font, c, gx, gy))
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) {
                            int px = x + gx * scale + sx, py = y + gy * scale + sy;
                            // The shader gets the row within the enlarged glyph first, 0 to 13 for
                            // a font 7 high at scale 2, so a colour run can follow the letter's
                            // height wherever it stands.
                            Set(px, py, shader(gy * scale + sy, px, py));
                        }
        x += (font.width + 1) * scale;
    }
}

void Canvas::Text(int x, int y, const std::string& text, int colour, const FontFace& font, int scale)
{
    ShadedText(x, y, text, font, scale, [colour](int, int, int) { return colour; });
}

void Canvas::ShadowText(int x, int y, const std::string& text, int colour, int shadow, const FontFace& font,
                        int scale)
{
    // The shadow comes first so that the text covers it where they overlap.
    Text(x + scale, y + scale, text, shadow, font, scale);
    Text(x, y, text, colour, font, scale);
}

void Canvas::Blit(const Picture& from, int sx, int sy, int w, int h, int dx, int dy)
{
    // Index 0 is copied like any other colour, so nothing shows through. Only the target side is
    // clipped here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Set(dx + x, dy + y, from.At(sx + x, sy + y));
}

} // namespace blxkit
