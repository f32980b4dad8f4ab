// Drawing on a 320 x 200 picture for the data builder and the tools: boxes, bevels, lines, discs, text.
#pragma once
#include "Font.h"
#include "Formats.h"

#include <functional>
#include <string>

namespace blxkit {

struct Rgb
{
    int r, g, b;
};

// Palette building: single colours and smooth ramps of 6-bit levels.
struct PaletteBuilder
{
    Palette palette;
    void Set(int index, Rgb c);
    // count colours from `from` to `to`, both ends included.
    void Ramp(int first, int count, Rgb from, Rgb to);
    // A ramp through several colours, spread evenly.
    void Ramps(int first, int count, std::initializer_list<Rgb> stops);
    Rgb Get(int index) const;
};

class Canvas
{
public:
    explicit Canvas(int rows = ScreenHeight);

    Picture& picture() { return pic_; }
    const Picture& picture() const { return pic_; }
    int rows() const { return pic_.rows; }

    // Pixels outside the picture are ignored or read as -1.
    void Set(int x, int y, int colour);
    int Get(int x, int y) const;
    void Fill(int x1, int y1, int x2, int y2, int colour);
    void Frame(int x1, int y1, int x2, int y2, int colour);
    // Light top and left edge, dark bottom and right edge, `depth` pixels deep.
    void Bevel(int x1, int y1, int x2, int y2, int light, int dark, int depth = 1);
    void HLine(int x1, int x2, int y, int colour);
    void VLine(int x, int y1, int y2, int colour);
    void Line(int x1, int y1, int x2, int y2, int colour);
    // Sets every pixel of the box to shader(x, y) (a negative result leaves the pixel).
    void Shade(int x1, int y1, int x2, int y2, const std::function<int(int, int)>& shader);
    // A filled ellipse; shader gets the pixel and its offset from the centre scaled to -1..1.
    void Disc(double cx, double cy, double rx, double ry,
              const std::function<int(int, int, double, double)>& shader);
    void Disc(double cx, double cy, double rx, double ry, int colour);
    void Ring(double cx, double cy, double rx, double ry, double thickness, int colour);

    // Text in one of our fonts; `scale` makes each font pixel a scale x scale block.
    void Text(int x, int y, const std::string& text, int colour, const FontFace& font = Font5x7,
              int scale = 1);
    // Text with a drop shadow one font pixel down and right.
    void ShadowText(int x, int y, const std::string& text, int colour, int shadow,
                    const FontFace& font = Font5x7, int scale = 1);
    // Text whose colour follows shader(row of the glyph 0..h*scale-1, x, y).
    void ShadedText(int x, int y, const std::string& text, const FontFace& font, int scale,
                    const std::function<int(int, int, int)>& shader);
    static int TextWidth(const std::string& text, const FontFace& font = Font5x7, int scale = 1);
    // Whether the font has a pixel at (x, y) of character c.
    static bool GlyphPixel(const FontFace& font, char c, int x, int y);

    // Copies a box of another picture here (same size), a negative source colour not drawn.
    void Blit(const Picture& from, int sx, int sy, int w, int h, int dx, int dy);

private:
    Picture pic_;
};

// A small deterministic random number source for textures (same seed, same pictures).
class Noise
{
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }

private:
    uint32_t state_;
};

// A fixed hash of a pixel position, for position-stable texture noise.
inline uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The 4 x 4 ordered dither threshold 0..15 at a pixel.
inline int Bayer(int x, int y)
{
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return m[y & 3][x & 3];
}

// A level t in 0..1 spread over `count` colours from `first` with ordered dithering.
inline int Dither(double t, int first, int count, int x, int y)
{
    if (t < 0)
        t = 0;
    if (t > 1)
        t = 1;
    double v = t * (count - 1);
    int base = int(v);
    double frac = v - base;
    if (base >= count - 1)
        return first + count - 1;
    return first + base + (frac * 16 > Bayer(x, y) + 0.5 ? 1 : 0);
}

} // namespace blxkit
