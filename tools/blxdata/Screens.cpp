/*
 * Computes the game's full-screen pictures and the title's scroll font from gradients, hashes and
 * small tables. Each public function starts a fresh Canvas and paints from back to front, so a
 * later call covers an earlier one and the order of calls is part of the picture. The title, game
 * over, ending and intro functions return a Screen, the picture together with the palette built
 * for it. The options and high score pictures use the pal numbers of the play palette instead, and
 * the scroll font uses the title's tp numbers. Colour components run from 0 to 63.
 */
#include "Art.h"
#include "PlayPalette.h"
#include "Texture.h"
#include "formats/FontFile.h"

#include <cmath>

namespace blxdata {

using blxkit::Canvas;
using blxkit::Dither;
using blxkit::Hash;
using blxkit::PaletteBuilder;
using blxkit::Rgb;

namespace {

constexpr double Pi = 3.14159265358979323846;

// The title palette: colours 0..127 for the picture, 128..255 their inverses so that the pointer,
// drawn by exclusive-or with 255, shows in the opposite colour of whatever it passes.
namespace tp {
constexpr int Sky = 1;    // 1..31 night sky, dark to light
constexpr int Gold = 32;  // 32..47
constexpr int Steel = 48; // 48..63 button plates, dark blue steel
constexpr int Glow = 64;  // 64..79 magenta horizon and grid
constexpr int Cyan = 80;  // 80..95
constexpr int Band = 96;  // 96..104 the scroll band, one colour a row
constexpr int Ink = 105;  // 105..112 the scroll font, one colour a glyph row
constexpr int InkShadow = 113;
constexpr int Brick = 114; // 114..121: four brick colours, light and dark
constexpr int White = 127;
// The title picture uses colours up to 127 for everything but the arrow; the upper half of the
// palette is there for the inverses.
constexpr int Pointer = 255;
} // namespace tp

blxkit::Palette TitlePalette()
{
    PaletteBuilder p;
    p.Set(0, {0, 0, 0});
    p.Ramps(tp::Sky, 31, {{0, 0, 4}, {4, 2, 14}, {14, 4, 24}, {30, 8, 30}});
    p.Ramps(tp::Gold, 16, {{20, 8, 0}, {44, 26, 2}, {62, 48, 10}, {63, 63, 40}});
    p.Ramps(tp::Steel, 16, {{2, 4, 12}, {8, 14, 30}, {20, 30, 50}, {44, 52, 63}});
    p.Ramps(tp::Glow, 16, {{12, 0, 16}, {40, 4, 40}, {63, 20, 50}, {63, 50, 60}});
    p.Ramps(tp::Cyan, 16, {{0, 8, 16}, {0, 30, 44}, {20, 56, 63}, {50, 63, 63}});
    // Levels of the nine band rows, brightest in the middle so that the band looks rounded: row 4
    // has 14 and becomes red 4, green 7, blue 18.
    const int band[9] = {2, 5, 9, 12, 14, 12, 9, 6, 3};
    for (int r = 0; r < 9; ++r)
        p.Set(tp::Band + r, {band[r] / 3, band[r] / 2, band[r] + 4});
    p.Ramps(tp::Ink, 8, {{63, 63, 40}, {63, 52, 10}, {63, 36, 0}, {50, 20, 0}});
    p.Set(tp::InkShadow, {0, 0, 6});
    // Each brick colour takes two entries, light and then dark at half strength: the first gets
    // 114 as {63, 14, 10} and 115 as {31, 7, 5}. TitleBrick counts on this pairing.
    const Rgb bricks[4] = {{63, 14, 10}, {63, 44, 0}, {16, 56, 20}, {20, 30, 63}};
    for (int k = 0; k < 4; ++k) {
        p.Set(tp::Brick + 2 * k, bricks[k]);
        p.Set(tp::Brick + 2 * k + 1, {bricks[k].r / 2, bricks[k].g / 2, bricks[k].b / 2});
    }
    p.Set(122, {63, 63, 63});
    p.Set(123, {40, 40, 48});
    p.Set(tp::White, {63, 63, 63});
    // Has to run after colours 0..127 are set, since it reads them back. Exclusive-or with 255
    // turns index n into 255 - n, so entry i holds the inverse of entry 255 - i: sky colour 1
    // flips to 254, gold 47 to 208.
    for (int i = 128; i < 256; ++i) {
        Rgb c = p.Get(255 - i);
        p.Set(i, {63 - c.r, 63 - c.g, 63 - c.b});
    }
    return p.palette;
}

// Rows 0 to horizon become sky, the rows below it down to bottom the floor. Both heights are
// divisors, so horizon must be above 0 and bottom greater than horizon. The seed only goes into
// the hash that places the stars.
void SkyAndGrid(Canvas& c, int horizon, int bottom, uint32_t seed)
{
    c.Shade(0, 0, 319, horizon, [&](int x, int y) {
        if (x < 12 && y < 14)
            return 0; // the pointer's block, in the sky's own darkest colour
        double t = double(y) / horizon;
        // About one pixel in 211 becomes a star, in the ramp's top colours 21 to 31. The lowest
        // fifth of the sky and the 25 x 25 corner around the pointer get none.
        uint32_t h = Hash(x, y, seed);
        if (h % 211 == 0 && t < 0.8 && (x > 24 || y > 24))
            return tp::Sky + 20 + int(h % 11);
        // colour 0 is the sky's first shade: the top rows are black, dithering into the night blue
        double d = std::max(0.0, t - 0.12) / 0.88;
        // Squaring d keeps the upper sky dark and saves the brightening for the horizon. With
        // horizon 118, t stays below 0.12 through row 14, so d is 0 there and the pointer's block
        // does not stand out.
        return Dither(d * d * 0.88, 0, 32, x, y);
    });
    // a glowing grid floor in perspective
    c.Shade(0, horizon + 1, 319, bottom, [&](int x, int y) {
        double d = double(y - horizon) / (bottom - horizon); // 0 at the horizon
        // Depth for the perspective: with horizon 118 and bottom 187 it falls from about 13.4 in
        // the first floor row to 0.94 in the last. The 0.06 keeps it bounded near the horizon.
        double z = 1.0 / (d + 0.06);
        double fx = (x - 160) / (d + 0.06) / 40.0;
        // A pixel lies on a line when fx or z is close to a whole number. The limit for fx grows
        // with depth just as fx does, so the lines running into the distance reach about 1.6
        // pixels to either side at any depth, while the cross lines get thinner towards the
        // horizon.
        bool line = std::abs(fx - std::round(fx)) < 0.045 / (d + 0.06) * 0.9 ||
                    std::abs(z - std::round(z)) < 0.06 * z * 0.3;
        double glow = 1.0 - d;
        // Lines take 0.45 to 1.0 of the glow ramp and the floor between them 0.05 to 0.30, so the
        // grid stands out even in the last row, where the glow is weakest.
        if (line)
            return Dither(0.45 + 0.55 * glow, tp::Glow, 16, x, y);
        return Dither(0.05 + 0.25 * glow * glow, tp::Glow, 16, x, y);
    });
    c.HLine(0, 319, horizon, tp::Glow + 15);
}

// A brick of 20 x 10 pixels with its top left corner at x, y; k must be 0 to 3, one of the four
// colour pairs. The fills overlap so that the dark colour is left only along the right and bottom,
// and the white top line stops one pixel short of the right edge.
void TitleBrick(Canvas& c, int x, int y, int k)
{
    int light = tp::Brick + 2 * k, dark = light + 1;
    c.Fill(x, y, x + 19, y + 9, light);
    c.Fill(x + 2, y + 2, x + 19, y + 9, dark);
    c.Fill(x + 1, y + 1, x + 18, y + 8, light);
    c.HLine(x + 1, x + 19, y + 9, dark);
    c.VLine(x + 19, y + 1, y + 9, dark);
    c.HLine(x, x + 18, y, tp::White);
    c.Set(x + 2, y + 2, tp::White);
}

// The corners are inclusive, and y2 must be greater than y1 because the gradient divides by their
// difference. The plate is lightest at the top.
void TitleButton(Canvas& c, int x1, int y1, int x2, int y2, const std::string& label)
{
    c.Shade(x1, y1, x2, y2, [&](int x, int y) {
        double t = 1.0 - double(y - y1) / (y2 - y1);
        return Dither(0.25 + 0.35 * t, tp::Steel, 16, x, y);
    });
    c.Bevel(x1, y1, x2, y2, tp::Steel + 14, tp::Steel, 1);
    c.Bevel(x1 + 1, y1 + 1, x2 - 1, y2 - 1, tp::Steel + 10, tp::Steel + 2, 1);
    int w = Canvas::TextWidth(label);
    // Centres the seven-row letters: a button from y 133 to 145 has its middle at 139, so ty is
    // 136 and the label covers rows 136 to 142.
    int tx = (x1 + x2 + 1) / 2 - w / 2, ty = (y1 + y2 + 1) / 2 - 3;
    c.Text(tx + 1, ty + 1, label, 0);
    c.ShadedText(tx, ty, label, blxkit::Font5x7, 1, [&](int row, int, int) { return tp::Gold + 15 - row; });
}

// The pointer: an arrow of colour 255 on colour 0, drawn by exclusive-or.
void PointerImage(Canvas& c)
{
    // Twelve rows of nine cells, the size that the fill and both loops below repeat. The dots stay
    // colour 0, which exclusive-or leaves without effect, so only the arrow itself shows. The
    // whole block fits inside the corner that SkyAndGrid keeps black.
    const char* arrow[12] = {"#........", "##.......", "###......", "####.....", "#####....", "######...",
                             "#######..", "########.", "#####....", "##.###...", "#...###..", ".....##.."};
    c.Fill(0, 0, 8, 11, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 9; ++x)
            if (arrow[y][x] == '#')
                c.Set(x, y, tp::Pointer);
}

// One glyph of the scroll font in its 6 x 8 cell: band colours behind, a shaded letter with a shadow.
void ScrollGlyph(Canvas& c, int x0, int y0, char ch)
{
    // The cell takes colours 97 to 104, which are rows 1 to 8 of the nine-row band. Laid over
    // screen rows 189 to 196 it therefore matches the band that TitleScreen draws.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            c.Set(x0 + x, y0 + y, tp::Band + 1 + y);
    // Character 0 stands for a blank cell with nothing but the band colours.
    if (ch == 0)
        return;
    // The shadow goes first, one pixel right and down, so that the letter covers it where they
    // meet. A 5 x 7 letter with this offset fills the 6 x 8 cell exactly and cannot spill into the
    // neighbouring glyph.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (Canvas::GlyphPixel(blxkit::Font5x7, ch, x, y))
                c.Set(x0 + x + 1, y0 + y + 1, tp::InkShadow);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            if (Canvas::GlyphPixel(blxkit::Font5x7, ch, x, y))
                c.Set(x0 + x, y0 + y, tp::Ink + y);
}

// A trophy cup in the play palette's gold.
void Trophy(Canvas& c, int cx, int top)
{
    // The gold ramp has only seven colours, 248 to 254, but RampShades expects eight. Starting at
    // 247 lines up the light end, and shade 0 is then set to 248 so that it cannot be 247, the
    // last colour of the stone ramp.
    Shades g = RampShades(pal::GoldRamp - 1);
    g.s[0] = pal::GoldRamp;
    // Only the lower half of the disc is wanted, as the round bottom of the cup; the shader
    // answers -1 for the rest. The straight sides above it use the same four shades, light on the
    // left and dark on the right.
    c.Disc(cx, top + 10, 13, 12, [&](int, int, double u, double v) {
        if (v < -0.05)
            return -1;
        return u < -0.4 ? g[4] : u < 0.1 ? g[3] : u < 0.55 ? g[2] : g[1];
    });
    c.Fill(cx - 13, top + 2, cx + 13, top + 10, g[2]);
    c.Shade(cx - 13, top + 2, cx + 13, top + 10, [&](int x, int) {
        int u = x - cx;
        return u < -6 ? g[4] : u < 1 ? g[3] : u < 8 ? g[2] : g[1];
    });
    c.HLine(cx - 14, cx + 14, top + 1, g[5]);
    c.HLine(cx - 14, cx + 14, top + 2, g[3]);
    c.Ring(cx - 15, top + 9, 5, 5, 2, g[2]);
    c.Ring(cx + 15, top + 9, 5, 5, 2, g[1]);
    c.Fill(cx - 2, top + 22, cx + 2, top + 28, g[2]);
    c.VLine(cx - 2, top + 22, top + 28, g[4]);
    c.Fill(cx - 9, top + 29, cx + 9, top + 32, g[2]);
    c.HLine(cx - 9, cx + 9, top + 29, g[5]);
    c.HLine(cx - 9, cx + 9, top + 32, g[0]);
    c.Text(cx - 2, top + 7, "1", pal::GoldRamp);
}

} // namespace

Screen TitleScreen()
{
    Canvas c;
    SkyAndGrid(c, 118, 187, 5);
    // two broken walls of bricks at the horizon
    const int leftWall[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) {
            // Gaps that make the walls look broken: both lack the right brick of the top row, and
            // the right wall also lacks the left brick of its two upper rows.
            if (r == 0 && k == 2)
                continue;
            // Odd rows shift by half a brick, to the right in the left wall and to the left in the
            // right one. Steps of 21 and 11 pixels leave a joint of one pixel around the bricks.
            // The right wall reads the colour table from the bottom row up.
            TitleBrick(c, 6 + 21 * k + (r % 2) * 10, 78 + 11 * r, leftWall[r][k]);
            if (!(r == 0 && k == 0) && !(r == 1 && k == 0))
                TitleBrick(c, 251 + 21 * k - (r % 2) * 10, 78 + 11 * r, leftWall[3 - r][k]);
        }
    // flying pieces and the ball with its trail
    TitleBrick(c, 22, 30, 1);
    TitleBrick(c, 48, 56, 2);
    // Runs from the far end of the trail to the near one, so that larger, brighter discs cover
    // smaller ones: k = 5 has radius 1.15 and colour 85, k = 1 has radius 2.95 and colour 93. The
    // ball then covers the near end.
    for (int k = 5; k >= 1; --k)
        c.Disc(284 - 8.0 * k, 64 - 3.5 * k, 3.4 - k * 0.45, 3.4 - k * 0.45, tp::Cyan + 15 - 2 * k);
    c.Disc(284, 64, 4, 4, [](int, int, double u, double v) {
        double l = -0.6 * u - 0.6 * v;
        return l > 0.4 ? tp::White : l > -0.2 ? 123 : tp::Steel + 6;
    });
    // the logo
    DrawBigText(c, 96, 16, "BLX", 8, tp::Gold, 16, tp::Gold, tp::Glow + 2);
    std::string sub = "BRICKS - BALLS - BONUS";
    int w = Canvas::TextWidth(sub);
    c.ShadowText(160 - w / 2, 86, sub, tp::Cyan + 13, 0);
    // the paddle under the buttons
    c.Fill(120, 128, 193, 186, 0);
    c.Frame(118, 126, 195, 187, tp::Steel + 4);
    c.Frame(119, 127, 194, 186, tp::Steel + 1);
    TitleButton(c, 121, 133, 192, 145, "PLAY");
    TitleButton(c, 121, 151, 192, 162, "OPTIONS");
    TitleButton(c, 121, 168, 192, 183, "HI-SCORES");
    // the scroll band: rows 188..196 move, framed by still lines
    for (int r = 0; r < 9; ++r)
        c.HLine(0, 319, 188 + r, tp::Band + r);
    // Row 187 also holds the bottom of the menu frame and the last row of the floor, so this line
    // must come after both.
    c.HLine(0, 319, 187, tp::Cyan + 10);
    c.HLine(0, 319, 197, tp::Cyan + 6);
    c.Fill(0, 198, 319, 199, 0);
    PointerImage(c);
    return {c.picture(), TitlePalette()};
}

blxkit::Picture TitleFont()
{
    // Each glyph in the cell the game cuts it from (formats/FontFile.h).
    Canvas c(blx::FontRows);
    // Glyphs count from 1 and glyph k shows character k + 32: glyph 1 is the exclamation mark,
    // glyph 33 the letter A. Those above 64 become blank cells.
    for (int k = 1; k <= blx::GlyphCount; ++k) {
        const blx::Place at = blx::GlyphCell(k);
        ScrollGlyph(c, at.x, at.y, k <= 64 ? char(k + 32) : 0);
    }
    return c.picture();
}

blxkit::Picture OptionsScreen()
{
    Canvas c;
    c.Fill(0, 0, 319, 199, pal::OptionsBack);
    Shades p = RampShades(pal::Panel);
    // headings over the three targets
    struct Target
    {
        int x1, x2;
        const char* title;
        const char* note;
        // A HueName from 0 to 11, for HueShades. The constants of the same name in pal are palette
        // colours and do not fit here: pal::Red is 14.
        int hue;
    };
    const Target targets[3] = {{15, 98, "SOUND FX", "ON OR OFF", Green},
                               {118, 201, "PASSWORD", "TYPE A CODE", Azure},
                               {221, 304, "QUIT BLX", "RIGHT SWAPS  LEFT OK", Red}};
    // two brick pillars beside the shaft the badge bounces in; the swinging circles never reach
    // x 112..208, and the badge's own block is x 143..177
    for (int px : {116, 181}) {
        // With its rim a pillar covers px - 2 to px + 25, so the two take x 114..141 and 179..206.
        // That stays within the strip free of circles and leaves one clear column on either side
        // of the badge's block.
        c.Fill(px - 2, 0, px + 25, 70, p[0]);
        c.VLine(px - 2, 0, 70, p[2]);
        c.VLine(px + 25, 0, 70, p[1]);
        for (int k = 0; k < 6; ++k) {
            Shades s = HueShades(k == 0   ? Red
                                 : k == 1 ? Orange
                                 : k == 2 ? Yellow
                                 : k == 3 ? Green
                                 : k == 4 ? Azure
                                          : Violet);
            int y = 4 + 11 * k;
            c.Fill(px, y, px + 23, y + 9, s[2]);
            c.HLine(px, px + 23, y, s[4]);
            c.VLine(px, y, y + 9, s[4]);
            c.HLine(px + 1, px + 23, y + 9, s[0]);
            c.VLine(px + 23, y + 1, y + 9, s[0]);
            c.HLine(px + 1, px + 22, y + 1, s[3]);
            c.HLine(px + 2, px + 22, y + 8, s[1]);
            c.Set(px + 2, y + 2, s[5]);
        }
        c.HLine(px - 2, px + 25, 70, p[4]);
    }
    c.Fill(0, 72, 319, 111, pal::Grey);
    c.HLine(0, 319, 72, p[4]);
    c.HLine(0, 319, 73, p[2]);
    for (const auto& t : targets) {
        int cx = (t.x1 + t.x2 + 1) / 2;
        int w = Canvas::TextWidth(t.title);
        c.ShadowText(cx - w / 2, 76, t.title, pal::Gold, pal::Black);
        w = Canvas::TextWidth(t.note, blxkit::Font3x5);
        c.Text(cx - w / 2, 86, t.note, pal::Metal + 5, blxkit::Font3x5);
        // the target itself, exactly over the ball positions that hit it, on the top line
        Shades s = HueShades(t.hue);
        c.Fill(t.x1, 105, t.x2, 111, s[2]);
        c.HLine(t.x1, t.x2, 105, s[5]);
        c.HLine(t.x1, t.x2, 106, s[4]);
        c.HLine(t.x1, t.x2, 110, s[1]);
        c.HLine(t.x1, t.x2, 111, s[0]);
        c.VLine(t.x1, 105, 111, s[4]);
        c.VLine(t.x2, 105, 111, s[0]);
        // Rivets of four pixels, 12 apart. In the first target x runs from 21 to 93, so the last
        // rivet covers 92..95 and stays clear of the right edge at 98.
        for (int x = t.x1 + 6; x < t.x2 - 4; x += 12) {
            c.Set(x, 108, s[5]);
            c.Set(x + 1, 108, s[5]);
            c.Set(x - 1, 108, s[4]);
            c.Set(x + 2, 108, s[4]);
        }
    }
    // the fields the texts of row 13 are printed into: sound state, password, the quit answer
    auto field = [&](int col, int cells) {
        // Text columns count from 1 and are 8 pixels wide: field(7, 3) covers x 48 to 71. Row 13
        // gives y 96 to 103 in the same way.
        int x1 = 8 * (col - 1), x2 = x1 + 8 * cells - 1;
        c.Fill(x1, 96, x2, 103, pal::Black);
        // Dark above and on the left, light below and on the right, makes the field look sunken.
        // The light lines overwrite two sides of the frame, so they follow it. The lower edge is
        // row 104, directly above the targets.
        c.Frame(x1 - 2, 94, x2 + 2, 104, p[0]);
        c.HLine(x1 - 1, x2 + 1, 95, pal::Black);
        c.HLine(x1 - 1, x2 + 1, 104, p[5]);
        c.VLine(x2 + 2, 94, 104, p[5]);
    };
    field(7, 3);
    field(17, 8);
    field(31, 6);
    // the help at the foot, below the lowest place of the ball, with room around it
    c.Fill(0, 174, 319, 199, pal::Grey);
    c.HLine(0, 319, 174, p[4]);
    c.HLine(0, 319, 175, p[2]);
    c.HLine(0, 319, 199, p[0]);
    const char* help[2] = {"AIM, THEN SHOOT THE BALL UP WITH THE LEFT BUTTON",
                           "RIGHT BUTTON OR A MISSED BALL: BACK"};
    for (int i = 0; i < 2; ++i) {
        int w = Canvas::TextWidth(help[i]);
        c.Text(160 - w / 2, 179 + 10 * i, help[i], i == 1 ? pal::Score + 14 : pal::Metal + 6);
    }
    // the picture that bounces: a badge of ball and paddle
    int px = 143, py = 30;
    // The badge's block is 35 x 31 pixels. Its corners outside the disc keep the background
    // colour, so they blend in wherever the block is shown on that background.
    c.Fill(px, py, px + 34, py + 30, pal::OptionsBack);
    c.Disc(px + 17.5, py + 15.5, 17.5, 15.5, [&](int, int, double u, double v) {
        double r = std::sqrt(u * u + v * v);
        // The outer ring is the gold rim, light towards the upper left and dark towards the lower
        // right.
        if (r > 0.88)
            return u + v < 0 ? pal::GoldRamp + 5 : pal::GoldRamp + 1;
        // The position passed to Dither is fixed at 0, 0, so the colour depends on u + v alone and
        // the face gets plain diagonal steps instead of a dither pattern.
        return Dither(0.7 - 0.4 * (u + v + 1) / 2, pal::Panel + 1, 6, 0, 0);
    });
    for (int k = 0; k < 3; ++k) {
        Shades s = HueShades(k == 0 ? Red : k == 1 ? Yellow : Green);
        c.Fill(px + 7 + 7 * k, py + 7, px + 12 + 7 * k, py + 10, s[3]);
        c.HLine(px + 7 + 7 * k, px + 12 + 7 * k, py + 7, s[5]);
        c.HLine(px + 7 + 7 * k, px + 12 + 7 * k, py + 10, s[1]);
    }
    c.Disc(px + 20, py + 16, 2.6, 2.6, pal::White);
    c.Set(px + 19, py + 15, pal::Ball + 2);
    c.Fill(px + 9, py + 22, px + 25, py + 24, pal::Metal + 5);
    c.HLine(px + 9, px + 25, py + 22, pal::Metal + 7);
    c.Fill(px + 9, py + 22, px + 11, py + 24, pal::PaddleRed + 3);
    c.Fill(px + 23, py + 22, px + 25, py + 24, pal::PaddleRed + 3);
    return c.picture();
}

blxkit::Picture HighScoreScreen()
{
    Canvas c;
    c.Shade(0, 0, 319, 199, [&](int x, int y) {
        // Diamonds repeating every 32 pixels; adding 1000 shifts them sideways by 8, since 1000 %
        // 32 is 8. d is the distance from the centre of a tile, 0 to 32.
        int dx = (x + 1000) % 32 - 16, dy = y % 32 - 16;
        int d = std::abs(dx) + std::abs(dy);
        int b = pal::Backs + 8 * 1;
        // The outline of a diamond, light on its upper left sides and dark on the lower right
        // ones. Its light colour, b + 4, lies just beyond the four colours used for the faces.
        if (d == 16 || d == 15)
            return b + (dx + dy < 0 ? 4 : 1);
        // Faces brighten towards their centre and down the screen. The darkest case, d = 32 in row
        // 0, still gives 0.008, so the value never drops below 0.
        return Dither(0.2 + (16 - d) * 0.012 + y / 800.0, b, 4, x, y);
    });
    Shades p = RampShades(pal::Panel);
    Shades g = RampShades(pal::GoldRamp - 1);
    // The same correction as in Trophy, for the same seven-colour ramp.
    g.s[0] = pal::GoldRamp;
    // the heading
    std::string title = "HIGH SCORES";
    int w = Canvas::TextWidth(title, blxkit::Font5x7, 2);
    DrawBigText(c, 160 - w / 2, 22, title, 2, pal::GoldRamp, 7, pal::Black, pal::Grey);
    // the frame around the table box 80,72 .. 239,151: the black reaches 8 pixels beyond the box on
    // either side, so the ranks and the name entry (both from x 80) stand clear of the border
    c.Fill(58, 50, 261, 165, p[1]);
    c.Bevel(58, 50, 261, 165, g[5], g[0], 1);
    c.Bevel(59, 51, 260, 164, g[3], g[1], 2);
    c.Fill(62, 54, 257, 161, p[2]);
    c.Text(88, 61, "NO", pal::Score + 16);
    c.Text(112, 61, "NAME", pal::Score + 16);
    c.Text(192, 61, "SCORE", pal::Score + 16);
    c.Fill(72, 70, 247, 153, pal::Black);
    c.Frame(71, 69, 248, 154, p[0]);
    c.HLine(71, 248, 155, p[5]);
    c.VLine(249, 69, 155, p[5]);
    // A cup with its handles reaches 20 pixels to either side, so the two cover x 9..49 and
    // 270..310 and stay clear of the frame at 58..261.
    Trophy(c, 29, 84);
    Trophy(c, 290, 84);
    // the help holds for both uses: the name entry first (when a score enters), then the table
    const char* help[2] = {"A NEW HIGH SCORE? TYPE A NAME AND PRESS ENTER",
                           "THEN ANY KEY OR A CLICK GOES ON"};
    c.Fill(40, 172, 279, 193, pal::Grey);
    c.Frame(40, 172, 279, 193, p[4]);
    for (int i = 0; i < 2; ++i) {
        w = Canvas::TextWidth(help[i], blxkit::Font3x5);
        c.Text(160 - w / 2, 176 + 9 * i, help[i], i == 0 ? pal::Score + 16 : pal::Metal + 6, blxkit::Font3x5);
    }
    return c.picture();
}

Screen GameOverScreen()
{
    // Four ramps laid end to end fill colours 1 to 64. The plain numbers further down are places
    // in them: 55 is a light grey, 58, 62 and 64 are shades of the broken bricks.
    PaletteBuilder p;
    p.Set(0, {0, 0, 0});
    p.Ramps(1, 32, {{0, 0, 0}, {10, 0, 2}, {24, 2, 6}, {34, 8, 10}});     // smouldering background
    p.Ramps(33, 16, {{24, 0, 0}, {50, 6, 2}, {63, 34, 8}, {63, 62, 40}}); // fire letters
    p.Ramps(49, 8, {{6, 6, 8}, {50, 50, 56}});                            // grey
    p.Ramps(57, 8, {{20, 2, 2}, {63, 30, 24}});                           // broken bricks
    Canvas c;
    c.Shade(0, 0, 319, 199, [&](int x, int y) {
        double n = Fractal(x, y, 60, 7);
        // The noise is multiplied by the height on the screen, so the top row is an even 0.05 and
        // the smoulder grows towards the bottom.
        double t = 0.05 + 0.55 * n * double(y) / 199 + 0.25 * double(y) / 199;
        return Dither(t, 1, 32, x, y);
    });
    // the letters, fire from below
    for (int line = 0; line < 2; ++line) {
        std::string word = line == 0 ? "GAME" : "OVER";
        int w = Canvas::TextWidth(word, blxkit::Font5x7, 7);
        int x = 160 - w / 2, y = 24 + 72 * line;
        c.ShadedText(x + 3, y + 3, word, blxkit::Font5x7, 7, [](int, int, int) { return 0; });
        c.ShadedText(x, y, word, blxkit::Font5x7, 7, [&](int row, int px, int py) {
            // At scale 7 a word is 49 rows high. Colour is brightest in row 0 and falls downwards,
            // and the first row of each enlarged font pixel is raised by 0.2 to mark the blocks:
            // row 42 gives 0.51 of the ramp, row 43 only 0.34. The cap at 1.0 matters for rows 0
            // and 7.
            double t = 1.0 - row / 49.0;
            if (row % 7 == 0)
                t = std::min(1.0, t + 0.2);
            return Dither(0.25 + 0.75 * t, 33, 16, px, py);
        });
    }
    // broken bricks lying about
    const int pieces[6][3] = {{20, 178, 9},  {40, 182, 6}, {262, 176, 10},
                              {286, 184, 7}, {60, 186, 4}, {240, 186, 5}};
    // Each entry is left x, top y and width less one; the pieces are six rows high.
    for (const auto& pc : pieces) {
        c.Fill(pc[0], pc[1], pc[0] + pc[2], pc[1] + 5, 62);
        c.HLine(pc[0], pc[0] + pc[2], pc[1], 64);
        c.HLine(pc[0], pc[0] + pc[2], pc[1] + 5, 58);
    }
    std::string hint = "PRESS A KEY OR CLICK";
    int w = Canvas::TextWidth(hint);
    c.ShadowText(160 - w / 2, 176, hint, 55, 0);
    return {c.picture(), p.palette};
}

Screen EndingScreen()
{
    PaletteBuilder p;
    p.Set(0, {0, 0, 0});
    p.Ramps(1, 32, {{0, 0, 6}, {4, 2, 20}, {14, 6, 30}, {30, 16, 40}});      // night sky
    p.Ramps(33, 16, {{22, 10, 0}, {48, 32, 4}, {63, 54, 16}, {63, 63, 48}}); // gold
    const Rgb sparks[4] = {{63, 20, 20}, {20, 63, 30}, {30, 40, 63}, {63, 50, 10}};
    // Four spark ramps of six colours, each from a quarter of its colour to the full one, fill 49
    // to 72. A burst finds its ramp as 49 + 6 * colour.
    for (int k = 0; k < 4; ++k)
        p.Ramp(49 + 6 * k, 6, {sparks[k].r / 4, sparks[k].g / 4, sparks[k].b / 4}, sparks[k]);
    p.Set(73, {63, 63, 63});
    p.Ramps(74, 8, {{8, 10, 20}, {50, 54, 63}});
    p.Set(82, {44, 56, 63}); // the closing lines: pale blue and warm white
    p.Set(83, {63, 60, 48});
    Canvas c;
    c.Shade(0, 0, 319, 199, [&](int x, int y) {
        uint32_t h = Hash(x, y, 77);
        // Sparse stars from the grey ramp, colours 74 to 80, at about one pixel in 257.
        if (h % 257 == 0)
            return 74 + int(h % 7);
        return Dither(0.1 + 0.7 * double(y) / 199, 1, 32, x, y);
    });
    // fireworks
    const int bursts[5][3] = {{44, 34, 0}, {276, 30, 1}, {34, 150, 2}, {288, 146, 3}, {160, 22, 3}};
    for (const auto& b : bursts) {
        for (int a = 0; a < 24; ++a) {
            // 24 rays, 15 degrees apart, with the height reduced to 0.85 of the width.
            double ang = a * 2 * Pi / 24;
            for (int r = 4; r < 22; ++r) {
                int x = b[0] + int(std::lround(std::cos(ang) * r)),
                    y = b[1] + int(std::lround(std::sin(ang) * r * 0.85));
                // Brightest around radius 16 and fading both ways: r = 16 gives shade 5, r = 21
                // gives 3 and r = 4 gives 0. The inner min keeps the shade from going below 0,
                // into the neighbouring ramp.
                int shade = 5 - std::min(5, std::abs(r - 16) / 2);
                // Leaves out every third dot; adding the ray's number moves the gaps from ray to
                // ray, so they do not form rings.
                if ((r + a) % 3 != 0)
                    c.Set(x, y, 49 + 6 * b[2] + shade);
            }
        }
        c.Disc(b[0], b[1], 2, 2, 73);
    }
    // the crown and the words
    auto gold = [&](int row, int px, int py) { return Dither(1.0 - row / 30.0 * 0.8, 33, 16, px, py); };
    std::string well = "WELL DONE!";
    int w = Canvas::TextWidth(well, blxkit::Font5x7, 4);
    c.ShadedText(160 - w / 2 + 2, 62, well, blxkit::Font5x7, 4, [](int, int, int) { return 0; });
    c.ShadedText(160 - w / 2, 60, well, blxkit::Font5x7, 4, gold);
    const char* lines[3] = {"ALL 100 LEVELS CLEARED", "THE BRICKS ARE BEATEN", "THANK YOU FOR PLAYING BLX"};
    for (int i = 0; i < 3; ++i) {
        int lw = Canvas::TextWidth(lines[i], blxkit::Font5x7, i == 0 ? 2 : 1);
        if (i == 0)
            c.ShadedText(160 - lw / 2, 100, lines[i], blxkit::Font5x7, 2, [&](int row, int px, int py) {
                return Dither(1.0 - row / 14.0 * 0.6, 33, 16, px, py);
            });
        else
            c.ShadowText(160 - lw / 2, 124 + 12 * i, lines[i], 81 + i, 0);
    }
    // a row of gold bricks along the bottom
    for (int k = 0; k < 16; ++k) {
        // Sixteen bricks of 20 pixels fill the width of 320 exactly.
        int x = 20 * k, y = 182;
        c.Fill(x, y, x + 19, y + 9, 41);
        c.HLine(x, x + 19, y, 47);
        c.VLine(x, y, y + 9, 45);
        c.HLine(x, x + 19, y + 9, 35);
        c.VLine(x + 19, y, y + 9, 35);
        c.Fill(x + 10, y + 10, x + 29, y + 17, k % 2 ? 39 : 37);
    }
    c.Fill(0, 192, 319, 199, 34);
    return {c.picture(), p.palette};
}

Screen IntroLogo()
{
    PaletteBuilder p;
    p.Set(0, {0, 0, 0});
    p.Ramps(1, 16, {{10, 12, 20}, {30, 34, 44}, {50, 54, 60}, {63, 63, 63}}); // chrome
    p.Ramps(17, 16, {{0, 0, 2}, {0, 8, 20}, {8, 24, 44}}); // blue glow, from the darkest navy
    p.Ramps(33, 8, {{30, 20, 0}, {63, 56, 20}});           // gold
    Canvas c;
    c.Shade(0, 0, 319, 199, [&](int x, int y) {
        double dx = (x - 160) / 160.0, dy = (y - 92) / 100.0;
        double r = std::sqrt(dx * dx + dy * dy);
        // The glow is 0.9 in the centre and reaches 0 at r = 0.82, about 131 pixels to the side or
        // 82 up and down. Farther out the formula turns negative, hence the max.
        return Dither(std::max(0.0, 0.9 - r * 1.1), 17, 16, x, y);
    });
    DrawBigText(c, 96, 50, "BLX", 8, 1, 16, 0, 18);
    std::string t = "A GAME OF BRICKS AND BALLS";
    int w = Canvas::TextWidth(t);
    c.ShadowText(160 - w / 2, 128, t, 38, 0);
    c.Fill(60, 142, 259, 142, 35);
    return {c.picture(), p.palette};
}

Screen IntroScene()
{
    PaletteBuilder p;
    p.Set(0, {0, 0, 0});
    p.Ramps(1, 24, {{0, 0, 4}, {6, 2, 18}, {20, 6, 30}});
    // five brick colours of five shades each: deep shadow, shadow, body, light, glint
    const Rgb bricks[5] = {{63, 14, 10}, {63, 40, 0}, {60, 60, 10}, {16, 56, 20}, {20, 30, 63}};
    // The 25 brick colours take 70 to 94, above the last ramp, which ends at 66.
    constexpr int BrickShades = 70;
    // Up to 1 the factor darkens a colour; above 1 it moves each component that part of the way to
    // 63. Red {63, 14, 10} becomes {20, 4, 3} at 0.32 and {63, 50, 49} at 1.75.
    auto lit = [](Rgb c, double f) {
        return f <= 1 ? Rgb{int(c.r * f), int(c.g * f), int(c.b * f)}
                      : Rgb{std::min(63, int(c.r + (63 - c.r) * (f - 1))),
                            std::min(63, int(c.g + (63 - c.g) * (f - 1))),
                            std::min(63, int(c.b + (63 - c.b) * (f - 1)))};
    };
    for (int k = 0; k < 5; ++k) {
        const double f[5] = {0.32, 0.58, 0.84, 1.3, 1.75};
        for (int j = 0; j < 5; ++j)
            p.Set(BrickShades + 5 * k + j, lit(bricks[k], f[j]));
    }
    p.Set(50, {63, 63, 63});
    p.Ramps(51, 8, {{20, 20, 26}, {60, 60, 63}});
    p.Ramps(59, 8, {{30, 20, 0}, {63, 60, 30}});
    Canvas c;
    c.Shade(0, 0, 319, 199, [&](int x, int y) { return Dither(double(y) / 199 * 0.9, 1, 24, x, y); });
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 14; ++k) {
            if ((r == 3 && k >= 6 && k <= 8) || (r == 4 && k >= 5 && k <= 9))
                continue; // the hole the ball has made
            // Even rows start at x 10 and odd ones at 20, half a brick apart. Rows are 11 pixels
            // apart for bricks 10 high, which leaves a free row for the shadow drawn at y + 10.
            int x = 20 + 20 * k + (r % 2) * 10 - 10, y = 56 + 11 * r;
            // Adding row and column makes the five colours run in diagonal stripes.
            int b = BrickShades + 5 * ((r + k) % 5);
            // a bevelled brick: lit top and left, shaded bottom and right, a face that darkens downwards
            for (int yy = 0; yy < 10; ++yy)
                for (int xx = 0; xx < 20; ++xx) {
                    // The tests below override this face shade in turn, so their order matters:
                    // corner (0, 9) is first lit as part of the left edge and then shaded as part
                    // of the bottom. In row 7 the face alternates: (4, 7) gets shade 1 and (5, 7)
                    // keeps 2.
                    int shade =
                        yy < 4 ? 2 + ((xx + yy) % 4 == 0 && yy < 2 ? 1 : 0) : 2 - (yy > 6 && (xx + yy) % 2);
                    if (yy == 0 || xx == 0)
                        shade = 3;
                    if (yy == 1 && xx > 0 && xx < 19)
                        shade = 3;
                    if (yy == 9 || xx == 19)
                        shade = 0;
                    if ((yy == 8 && xx > 0) || (xx == 18 && yy > 0))
                        shade = 1;
                    c.Set(x + xx, y + yy, b + shade);
                }
            // A small glint near the lit corner, set after the loops because they would paint over
            // it.
            c.Set(x + 2, y + 2, b + 4);
            c.Set(x + 3, y + 2, b + 3);
            c.Set(x + 2, y + 3, b + 3);
            // the mortar's shadow under the brick
            c.HLine(x + 1, x + 20, y + 10, 1);
        }
    // The trail leads from the ball down to the paddle, shrinking from radius 4 to 1.2 and
    // darkening from colour 58 to 51. The white ball is drawn afterwards, over its bright end.
    for (int k = 0; k < 8; ++k)
        c.Disc(156 + 3.0 * k, 120 + 6.5 * k, 4 - k * 0.4, 4 - k * 0.4, 51 + 7 - k);
    c.Disc(156, 120, 4, 4, 50);
    c.Fill(130, 176, 189, 181, 55);
    c.HLine(130, 189, 176, 58);
    // The paddle's ends borrow the body and light shades of the first brick colour, red.
    c.Fill(130, 176, 137, 181, BrickShades + 2);
    c.HLine(130, 137, 176, BrickShades + 3);
    c.Fill(182, 176, 189, 181, BrickShades + 2);
    c.HLine(182, 189, 176, BrickShades + 3);
    std::string t = "GET READY!";
    int w = Canvas::TextWidth(t, blxkit::Font5x7, 3);
    DrawBigText(c, 160 - w / 2, 16, t, 3, 59, 8, 0, 2);
    return {c.picture(), p.palette};
}

} // namespace blxdata
