#include "Art.h"
#include "LevelText.h"
#include "PlayPalette.h"
#include "Texture.h"

#include <cmath>
#include <cstdio>

namespace blxdata {

using blxkit::Canvas;
using blxkit::Dither;
using blxkit::Hash;

namespace {

// The play field's own picture, theme k (0..9), in the ramp Backs + 8k; only shades 0..5 so bricks stand out.
int FieldPixel(int k, int x, int y)
{
    int b = pal::Backs + 8 * k;
    double depth = (y - 14) / 176.0; // darker towards the bottom
    switch (k) {
    case 0: { // bevelled tiles
        int tx = (x - 24) % 16, ty = (y - 14) % 16;
        int s = 2;
        if (tx == 0 || ty == 0)
            s = 3;
        else if (tx == 15 || ty == 15)
            s = 0;
        else if ((tx + ty) % 8 == 0 && tx > 3 && tx < 12)
            s = 2;
        else
            s = Dither(0.75 - depth * 0.6, b, 3, x, y) - b;
        return b + s;
    }
    case 1: { // marble veins
        double n = Fractal(x, y, 48, 11);
        double v = std::abs(std::sin((x * 0.05 + y * 0.03 + n * 6.0)));
        double t = 0.15 + 0.45 * (1 - std::pow(v, 0.35)) + 0.15 * n - depth * 0.15;
        return Dither(t, b, 6, x, y);
    }
    case 2: { // circuit board: traces on a grid, pads at the joints
        int gx = (x - 24) % 24, gy = (y - 14) % 24;
        uint32_t h = Hash((x - 24) / 24, (y - 14) / 24, 23);
        bool trace = (gy == 12 && (h & 1)) || (gx == 12 && (h & 2)) || (gx == gy && (h & 4));
        bool pad = (gx >= 10 && gx <= 14 && gy >= 10 && gy <= 14) && (h & 8);
        bool hole = pad && gx == 12 && gy == 12;
        if (hole)
            return b;
        if (pad)
            return b + 5;
        if (trace)
            return b + 4;
        if ((gx == 13 && (h & 2)) || (gy == 13 && (h & 1)))
            return b + 1;
        return Dither(0.35 - depth * 0.2 + ((x + y) % 2) * 0.03, b, 4, x, y);
    }
    case 3: { // cooling magma: dark plates of crust with glowing seams between them
        const int cell = 26;
        int gx = (x - 20) / cell, gy = (y - 14) / cell;
        double d1 = 1e9, d2 = 1e9;
        for (int j = gy - 1; j <= gy + 1; ++j)
            for (int i = gx - 1; i <= gx + 1; ++i) {
                uint32_t h = Hash(i, j, 31);
                double px = 20 + i * cell + double(h % cell), py = 14 + j * cell + double((h >> 8) % cell);
                double d = std::hypot(x - px, y - py);
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                } else if (d < d2) {
                    d2 = d;
                }
            }
        double seam = d2 - d1;
        if (seam < 1.2)
            return b + 6;
        if (seam < 2.6)
            return b + 4;
        if (seam < 4.0)
            return b + 2;
        double n = Fractal(x, y, 14, 37, 2);
        return Dither(0.08 + n * 0.28 + std::min(d1, 14.0) / 14.0 * 0.1 - depth * 0.1, b, 4, x, y);
    }
    case 4: { // a nebula with stars
        double n = Fractal(x, y, 64, 41);
        uint32_t h = Hash(x, y, 43);
        if (h % 173 == 0)
            return pal::Backs + 8 * k + 7;
        if (h % 61 == 0)
            return pal::Backs + 8 * k + 5;
        double t = std::pow(n, 2.2) * 1.4;
        return Dither(t, b, 5, x, y);
    }
    case 5: { // honeycomb
        double s3 = std::sqrt(3.0), size = 9.0;
        double px = (x - 24) / size, py = (y - 14) / size;
        double q = (2.0 / 3.0) * px, r = (-1.0 / 3.0) * px + (s3 / 3.0) * py;
        double cx = q, cz = r, cy = -q - r;
        double rx = std::round(cx), ry = std::round(cy), rz = std::round(cz);
        double dx = std::abs(rx - cx), dy = std::abs(ry - cy), dz = std::abs(rz - cz);
        if (dx > dy && dx > dz)
            rx = -ry - rz;
        else if (dy > dz)
            ry = -rx - rz;
        else
            rz = -rx - ry;
        double ddx = cx - rx, ddz = cz - rz;
        double hx = size * 1.5 * ddx, hy = size * s3 * (ddz + ddx / 2);
        double d = std::max(std::abs(hy) * 2 / s3, std::abs(hx) + std::abs(hy) / s3);
        double edge = d / size;
        if (edge > 0.82)
            return (hy < 0) ? b + 4 : b;
        if (edge > 0.7)
            return (hy < 0) ? b + 3 : b + 1;
        return Dither(0.4 - depth * 0.2 - hy / size * 0.1, b, 4, x, y);
    }
    case 6: { // timber planks
        int plank = (y - 14) / 12;
        int py = (y - 14) % 12;
        int offset = int(Hash(plank, 0, 61) % 80);
        int joint = (x - 24 + offset) % 80;
        if (py == 11)
            return b;
        if (joint == 0)
            return b + 1;
        if (py == 0)
            return b + 4;
        double grain = std::sin((x + offset) * 0.09 + Fractal(x, y, 20, 67) * 5 + plank);
        return Dither(0.35 + 0.25 * grain * 0.5 + 0.1 - depth * 0.15, b, 5, x, y);
    }
    case 7: { // waves of the deep sea
        double w = std::sin(x * 0.09 + std::sin(y * 0.11) * 2 + y * 0.02) + std::sin(y * 0.21 + x * 0.03);
        double t = 0.45 - depth * 0.3 + w * 0.12;
        double crest = std::sin(x * 0.09 + std::sin(y * 0.11) * 2 + y * 0.02 + 0.6);
        if (crest > 0.985 && (y % 3 != 0))
            return b + 5;
        return Dither(t, b, 5, x, y);
    }
    case 8: { // flagstones
        int row = (y - 14) / 22;
        int off = (row % 2) * 17;
        int fx = (x - 24 + off) % 34, fy = (y - 14) % 22;
        if (fx == 0 || fy == 0)
            return b;
        if (fx == 1 || fy == 1)
            return b + 4;
        if (fx == 33 || fy == 21)
            return b + 1;
        double n = Fractal(x, y, 12, 83 + uint32_t(row));
        return Dither(0.3 + n * 0.35 - depth * 0.15, b, 5, x, y);
    }
    default: { // golden diamonds for the milestones
        int dx = (x - 24 + 1000) % 24 - 12, dy = ((y - 14) % 24) - 12;
        int d = std::abs(dx) + std::abs(dy);
        if (d == 12 || d == 11)
            return b + (dx + dy < 0 ? 4 : 1);
        if (d < 5)
            return b + 2;
        double t = 0.35 + (12 - d) * 0.02 - depth * 0.2;
        return Dither(t, b, 4, x, y);
    }
    }
}

// The steel frame around the play field; the inner edge steps back where the paddle runs.
void DrawFrame(Canvas& c)
{
    Shades w = RampShades(pal::Wall);
    // left wall x 0..23, right wall x 199..203; notches at rows 176..199 for the paddle
    c.Shade(0, 0, 23, 199, [&](int x, int y) {
        (void)y;
        int k = x < 2 ? 1 : x < 5 ? 4 : x < 9 ? 3 : x < 16 ? 2 : x < 20 ? 1 : x == 23 ? 4 : 0;
        return w[k];
    });
    c.Shade(199, 0, 203, 199, [&](int x, int) {
        const int k[5] = {4, 2, 1, 0, 3};
        return w[k[x - 199]];
    });
    // the top bar, y 0..13
    c.Shade(0, 0, 203, 13, [&](int, int y) {
        const int k[14] = {3, 4, 4, 3, 3, 2, 2, 2, 2, 1, 1, 0, 0, 0};
        return w[k[y]];
    });
    c.HLine(blx::FieldLeft, blx::FieldRight, blx::FieldTop - 1, w[4]);
    // bolts along the walls
    for (int y = 24; y < 176; y += 40) {
        c.Set(11, y, w[5]);
        c.Set(12, y, w[3]);
        c.Set(11, y + 1, w[3]);
        c.Set(12, y + 1, w[0]);
    }
    // the paddle notches: the walls step back to x 20 and 202 from row 176
    for (int y = 176; y <= 199; ++y) {
        c.HLine(20, 23, y, pal::Grey);
        c.Set(19, y, w[4]);
        c.HLine(200, 202, y, pal::Grey);
        c.Set(203, y, w[0]);
    }
    c.HLine(19, 23, 175, w[4]);
    c.HLine(200, 203, 175, w[4]);
}

// The score and level labels on text row 1 with black digit fields from columns 8 and 21.
void DrawScoreBar(Canvas& c)
{
    Shades w = RampShades(pal::Wall);
    auto field = [&](int x1, int x2) {
        c.Fill(x1, 0, x2, 8, pal::Black);
        c.VLine(x1 - 1, 0, 9, w[0]);
        c.HLine(x1 - 1, x2 + 1, 9, w[5]);
        c.VLine(x2 + 1, 0, 9, w[5]);
    };
    field(54, 97);
    field(158, 185);
    c.ShadowText(22, 1, "SCORE", pal::Gold, w[0]);
    c.ShadowText(123, 1, "LEVEL", pal::Gold, w[0]);
}

// Five recessed slots in the left wall that the tokens fill, each showing its letter faintly.
void DrawTokenSlots(Canvas& c)
{
    Shades w = RampShades(pal::Wall);
    c.Fill(2, 69, 18, 134, w[0]);
    c.HLine(1, 19, 68, w[0]);
    c.HLine(1, 19, 135, w[5]);
    c.VLine(19, 68, 135, w[5]);
    c.VLine(1, 68, 135, w[0]);
    const char letters[5] = {'B', 'O', 'N', 'U', 'S'};
    for (int t = 1; t <= blx::TokenCount; ++t) {
        const int x = blx::TokenSlotX, y = blx::TokenSlotY(t);
        const int x2 = x + blx::TokenWidth - 1, y2 = y + blx::TokenHeight - 1;
        c.Fill(x, y, x2, y2, pal::Grey);
        c.Frame(x, y, x2, y2, pal::Grey + 1);
        c.Text(x + 5, y + 2, std::string(1, letters[t - 1]), pal::Grey + 2);
    }
}

void DrawLogo(Canvas& c, int x, int y)
{
    DrawBigText(c, x, y, "BLX", 3, pal::GoldRamp, 7, pal::Grey, pal::Panel);
}

// The side panel: logo, zone plaque, lives, the shelf of spare bricks.
void DrawPanel(Canvas& c, int k)
{
    Shades p = RampShades(pal::Panel);
    Shades w = RampShades(pal::Wall);
    c.Shade(204, 0, 319, 199, [&](int x, int y) {
        double n = blxdata::ValueNoise(x, y, 6, 97);
        return Dither(0.35 + n * 0.2, pal::Panel + 1, 4, x, y);
    });
    c.Bevel(204, 0, 319, 199, p[5], p[0], 1);
    c.Bevel(205, 1, 318, 198, p[4], p[1], 1);
    // screws in the corners
    for (int sx : {209, 313})
        for (int sy : {5, 193}) {
            c.Disc(sx + 0.5, sy + 0.5, 2.2, 2.2, p[4]);
            c.Set(sx - 1, sy, p[0]);
            c.Set(sx, sy, p[0]);
            c.Set(sx + 1, sy, p[0]);
        }
    DrawLogo(c, 236, 12);
    // the bonus plaque: what the five tokens are for, true of every level
    c.Fill(213, 45, 310, 78, pal::Grey);
    c.Bevel(212, 44, 311, 79, p[0], p[5], 1);
    std::string top = "COLLECT ALL FIVE", bottom = "FOR A PRIZE";
    c.Text(262 - Canvas::TextWidth(top, blxkit::Font3x5) / 2, 48, top, pal::Score + 8, blxkit::Font3x5);
    for (int t = 0; t < 5; ++t)
        DrawToken(c, 216 + 19 * t, 56, t);
    c.Text(262 - Canvas::TextWidth(bottom, blxkit::Font3x5) / 2, 71, bottom, pal::Score + 8, blxkit::Font3x5);
    (void)k;
    // lives: the strip lines up with the plaque and the steel legend, x 213..310 inside its border
    c.ShadowText(215, 88, "LIVES", pal::Gold, p[0]);
    c.Fill(213, 98, 310, 107, pal::Grey);
    c.HLine(212, 311, 97, p[0]);
    c.VLine(212, 97, 108, p[0]);
    c.HLine(212, 311, 108, p[5]);
    c.VLine(311, 98, 108, p[5]);
    // the legend of the unbreakable brick: the level's spare entries are all parked on its socket as
    // the set's steel brick, the brick every level uses for what never breaks
    c.Fill(213, 117, 310, 185, pal::Grey);
    c.Bevel(212, 116, 311, 186, p[0], p[5], 1);
    std::string caption = "STEEL";
    c.ShadowText(262 - Canvas::TextWidth(caption) / 2, 124, caption, pal::Gold, pal::Black);
    const blxkit::Place pl = blxkit::SparePlace;
    c.Fill(pl.x - 3, pl.y - 3, pl.x + 22, pl.y + 12, w[0]);
    c.HLine(pl.x - 3, pl.x + 22, pl.y + 13, w[4]);
    c.VLine(pl.x + 23, pl.y - 3, pl.y + 13, w[4]);
    c.Fill(pl.x, pl.y, pl.x + blx::BrickWidth - 1, pl.y + blx::BrickHeight - 1, pal::Grey + 1);
    const char* notes[2] = {"NEVER BREAKS", "THE BALL BOUNCES OFF"};
    for (int i = 0; i < 2; ++i)
        c.Text(262 - Canvas::TextWidth(notes[i], blxkit::Font3x5) / 2, 162 + 9 * i, notes[i],
               i == 0 ? pal::Score + 8 : pal::Metal + 5, blxkit::Font3x5);
}

// The pit under the paddle: a dark trench where the safety floor's line is drawn.
void DrawPit(Canvas& c, int k)
{
    int b = pal::Backs + 8 * k;
    c.Fill(20, 187, 202, 199, pal::Grey);
    c.HLine(20, 202, 187, b + 1);
    c.HLine(blx::FloorLeft, blx::FloorRight, blx::FloorRow, pal::Black); // where the safety floor is drawn
    for (int x = 24; x < 198; x += 6)
        c.VLine(x, 193, 199, pal::Grey + 1);
    c.HLine(20, 202, 193, pal::Grey + 1);
}

} // namespace

std::string BackgroundName(int k)
{
    char name[16];
    std::snprintf(name, sizeof name, "bg%02d.ark", k);
    return name;
}

blxkit::Picture Background(int number)
{
    int k = number - 1;
    Canvas c;
    c.Shade(20, 14, 202, 199, [&](int x, int y) { return FieldPixel(k, x, y); });
    DrawFrame(c);
    DrawScoreBar(c);
    DrawTokenSlots(c);
    DrawPanel(c, k);
    DrawPit(c, k);
    return c.picture();
}

// Block letters: the small font scaled, shaded from light top to dark bottom, bevelled at the letters'
// edges, with an outline and a drop shadow.
void DrawBigText(Canvas& c, int x, int y, const std::string& text, int scale, int first, int count,
                 int outline, int shadow)
{
    const auto& font = blxkit::Font5x7;
    int h = font.height * scale;
    int advance = (font.width + 1) * scale;
    int depth = std::max(1, scale / 3);
    for (int pass = 0; pass < 2; ++pass) {
        int colour = pass == 0 ? shadow : outline;
        int off = pass == 0 ? std::max(2, scale / 2) : 0;
        c.ShadedText(x + off, y + off, text, font, scale, [&](int, int px, int py) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    c.Set(px + dx, py + dy, colour);
            return colour;
        });
    }
    c.ShadedText(x, y, text, font, scale, [&](int row, int px, int py) {
        int k = (px - x) / advance;
        char ch = text[size_t(k)];
        int gx = ((px - x) % advance) / scale, gy = row / scale;
        int bx = ((px - x) % advance) % scale, by = row % scale;
        double t = 0.15 + 0.75 * (1.0 - double(row) / (h - 1));
        auto has = [&](int ax, int ay) { return Canvas::GlyphPixel(font, ch, ax, ay); };
        if (by < depth && !has(gx, gy - 1))
            t = 1.0;
        else if (bx < depth && !has(gx - 1, gy))
            t = std::min(1.0, t + 0.3);
        else if (by >= scale - depth && !has(gx, gy + 1))
            t = 0.0;
        else if (bx >= scale - depth && !has(gx + 1, gy))
            t = std::max(0.0, t - 0.35);
        return Dither(t, first, count, px, py);
    });
}

} // namespace blxdata
