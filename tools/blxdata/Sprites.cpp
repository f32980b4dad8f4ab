/*
 * Paints the whole sprite sheet on one canvas, in palette entries. SpriteSheet takes every
 * position from the formats header and hands each painter the top-left corner of its sprite;
 * DrawBrick picks the brick painter by set and its colours by type. Painters work relative to that
 * corner, with far edges inclusive, so a 20 by 10 brick ends at x0 + 19, y0 + 9. A Shades holds
 * six tones, used with 0 as the darkest and 5 as the brightest. Later writes cover earlier ones,
 * so the base has to come first and the details last.
 */
#include "Art.h"
#include "PlayPalette.h"
#include "formats/SpriteSheetFile.h"

#include <cmath>

namespace blxdata {

using blxkit::Canvas;
using blxkit::Hash;

namespace {

constexpr int NearBlack = pal::Grey;

// Gives the plain greys the same six-step form as a hue or a ramp, so the brick painters can take
// them unchanged.
Shades GreyShades()
{
    return {{pal::Grey, pal::Grey + 1, pal::Grey + 2, pal::Grey + 3, pal::Grey + 4, pal::LightGrey}};
}

// The classic brick: light top and left, dark bottom and right, a glint in the corner.
void ClassicBrick(Canvas& c, int x0, int y0, const Shades& s)
{
    // The face goes down first; the two bevel rings and the glint are then drawn over it.
    c.Fill(x0, y0, x0 + 19, y0 + 9, s[2]);
    c.HLine(x0, x0 + 19, y0, s[4]);
    c.VLine(x0, y0, y0 + 9, s[4]);
    c.HLine(x0 + 1, x0 + 18, y0 + 1, s[3]);
    c.VLine(x0 + 1, y0 + 1, y0 + 8, s[3]);
    // The dark edges start one pixel in, so the top-right and bottom-left corners keep the light
    // shade. The inner ring below does the same.
    c.HLine(x0 + 1, x0 + 19, y0 + 9, s[0]);
    c.VLine(x0 + 19, y0 + 1, y0 + 9, s[0]);
    c.HLine(x0 + 2, x0 + 18, y0 + 8, s[1]);
    c.VLine(x0 + 18, y0 + 2, y0 + 8, s[1]);
    c.Set(x0 + 2, y0 + 2, s[5]);
    c.Set(x0 + 3, y0 + 2, s[4]);
    c.Set(x0 + 2, y0 + 3, s[4]);
}

// Each of the four rivets is a light pixel with a dark one to its right. Call this after the face
// is filled, or the fill covers them.
void Rivets(Canvas& c, int x0, int y0, int light, int dark)
{
    const int px[2] = {3, 16}, py[2] = {2, 7};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            c.Set(x0 + px[i], y0 + py[j], light);
            c.Set(x0 + px[i] + 1, y0 + py[j], dark);
        }
}

// Facets rising to a flat top: a cut stone.
void GemBrick(Canvas& c, int x0, int y0, const Shades& s)
{
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Distances to the four edges. The horizontal ones are halved, so the side facets are
            // twice as wide as the top and bottom ones are high.
            double dt = y, db = 9 - y, dl = x * 0.5, dr = (19 - x) * 0.5;
            // The nearest edge decides the facet. On a tie the order of the tests below counts: at
            // (4, 2) both dt and dl are 2, and the pixel goes to the top facet. Comparing doubles
            // with == is exact here, as all values are whole or half numbers.
            double m = std::min(std::min(dt, db), std::min(dl, dr));
            int col;
            // The flat top covers x 5..14 and y 3..6; the modulo strews a few lighter pixels over
            // it in diagonals.
            if (m >= 2.5)
                col = (x + y) % 7 == 0 ? s[3] : s[2];
            else if (m == dt)
                col = s[4];
            else if (m == dl)
                col = s[3];
            else if (m == dr)
                col = s[1];
            else
                col = s[0];
            c.Set(x0 + x, y0 + y, col);
        }
    c.Set(x0 + 6, y0 + 3, s[5]);
    c.Set(x0 + 7, y0 + 3, s[4]);
    c.Set(x0 + 6, y0 + 4, s[4]);
}

// A rounded, glossy bar with a dark rim.
void PillBrick(Canvas& c, int x0, int y0, const Shades& s)
{
    // Shade per row, brightest near the top. The -1 entries are never used as an index, because
    // rows 0 and 9 are wholly taken by the corner and rim branches.
    const int rowShade[10] = {-1, 4, 5, 3, 2, 2, 2, 1, 1, -1};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool corner = (y == 0 || y == 9)   ? (x < 2 || x > 17)
                          : (y == 1 || y == 8) ? (x < 1 || x > 18)
                                               : false;
            int col;
            if (corner)
                col = s[1]; // rounded by shade, not cut out: the cell is filled on any background
            else if (y == 0 || y == 9 || x == 0 || x == 19 || ((y == 1 || y == 8) && (x == 1 || x == 18)))
                col = s[0];
            else {
                int k = rowShade[y];
                // The ends are one step darker to look curved, but never below 1, which keeps them
                // apart from the rim's shade 0.
                if (x <= 2 || x >= 17)
                    k = std::max(1, k - 1);
                // Limits the brightest shade in row 2 to x 4..12, which leaves a short highlight
                // instead of a full line.
                if (y == 2 && (x < 4 || x > 12))
                    k = 4;
                col = s[k];
            }
            c.Set(x0 + x, y0 + y, col);
        }
}

// A rough-hewn block: noisy face, chipped bevel.
void StoneBrick(Canvas& c, int x0, int y0, const Shades& s, uint32_t seed)
{
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Hashes the position inside the brick, not on the sheet, so moving a brick on the
            // sheet leaves its grain as it is.
            uint32_t h = Hash(x, y, seed);
            // The tests from here on overwrite k in turn and the last match wins, so their order
            // matters: face noise, light edges, dark outer edges, then the inner dark bevel.
            int k = 2;
            if (h % 5 == 0)
                k = 1;
            else if (h % 7 == 0)
                k = 3;
            // About one edge pixel in four drops from shade 4 to 3, which gives the chipped look.
            if (y == 0 || x == 0)
                k = (h % 4 == 0) ? 3 : 4;
            if (y == 1 && x > 0 && x < 19)
                k = 3;
            if (y == 9 || x == 19)
                k = 0;
            if ((y == 8 && x > 0) || (x == 18 && y > 0))
                k = 1;
            c.Set(x0 + x, y0 + y, s[k]);
        }
    // a crack
    c.Set(x0 + 12, y0 + 3, s[0]);
    c.Set(x0 + 13, y0 + 4, s[0]);
    c.Set(x0 + 13, y0 + 5, s[1]);
    c.Set(x0 + 14, y0 + 6, s[0]);
}

// Planks with grain and nail heads.
void WoodBrick(Canvas& c, int x0, int y0, const Shades& s, uint32_t seed)
{
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            int k = 2;
            // Dividing x by 3 gives three neighbouring pixels the same hash, so the noise forms
            // short horizontal streaks of grain.
            uint32_t h = Hash(x / 3, y, seed);
            if (y == 4)
                k = 0; // the seam between the two planks
            else if (h % 6 == 0)
                k = 1;
            else if (h % 6 == 1)
                k = 3;
            // The top row of each plank catches the light: row 0 for the upper one, row 5 for the
            // one below the seam.
            if (y == 0 || y == 5)
                k = 4;
            if (x == 0 && y != 4)
                k = 3;
            if (y == 9 || x == 19)
                k = 0;
            c.Set(x0 + x, y0 + y, s[k]);
        }
    for (int nx : {2, 17})
        for (int ny : {2, 7}) {
            c.Set(x0 + nx, y0 + ny, pal::Metal + 6);
        }
}

// Clear ice with a diagonal glint.
void IceBrick(Canvas& c, int x0, int y0, const Shades& s)
{
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            int k = 3;
            // d stays constant when x grows by 2 per row, so a fixed range of d is a slanting
            // band. The wide glint, d 2..3, lies at x 2..3 in row 0 and at x 8..9 in row 3.
            int d = x - 2 * y;
            if (d >= 2 && d <= 3)
                k = 5;
            else if (d >= 8 && d <= 8)
                k = 4;
            else if ((x + y) % 2 == 0 && y > 5)
                k = 2;
            if (y == 0 || x == 0)
                k = 5;
            if (y == 9 || x == 19)
                k = 1;
            if ((y == 8 && x > 0) || (x == 18 && y > 0 && y < 9))
                k = 2;
            c.Set(x0 + x, y0 + y, s[k]);
        }
}

// A steel panel with a lit strip.
void TechBrick(Canvas& c, int x0, int y0, const Shades& led)
{
    ClassicBrick(c, x0, y0, RampShades(pal::Metal));
    // Cuts a dark slot into the face. The two lit rows lie inside it with dimmed ends, and the
    // light line under it reads as the slot's lower lip.
    c.Fill(x0 + 3, y0 + 3, x0 + 16, y0 + 6, NearBlack);
    c.HLine(x0 + 4, x0 + 15, y0 + 4, led[5]);
    c.HLine(x0 + 4, x0 + 15, y0 + 5, led[3]);
    c.Set(x0 + 4, y0 + 4, led[3]);
    c.Set(x0 + 15, y0 + 5, led[1]);
    c.HLine(x0 + 3, x0 + 16, y0 + 7, pal::Metal + 6);
}

// Sweets: diagonal stripes of colour and cream.
void CandyBrick(Canvas& c, int x0, int y0, const Shades& s, const Shades& stripe)
{
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Stripes are three pixels wide along the diagonal: x + y of 0..2 is colour, 3..5 is
            // cream, 6..8 is colour again.
            bool band = ((x + y) / 3) % 2 == 0;
            const Shades& b = band ? s : stripe;
            int k = y <= 2 ? 4 : y >= 7 ? 2 : 3;
            // Cream runs one shade lighter than the colour at every height, so both stripes share
            // the same shading from top to bottom.
            if (!band)
                k = y <= 2 ? 5 : y >= 7 ? 3 : 4;
            // The rim takes shade 1 of whichever stripe it crosses, so the stripes run on to the
            // edge.
            if (y == 0 || y == 9 || x == 0 || x == 19)
                k = 1;
            c.Set(x0 + x, y0 + y, b[k]);
        }
    for (int cx : {0, 19})
        for (int cy : {0, 9})
            c.Set(x0 + cx, y0 + cy, s[0]);
}

// A jewel set in a gold frame.
void PlateBrick(Canvas& c, int x0, int y0, const Shades& frame, const Shades& gem)
{
    ClassicBrick(c, x0, y0, frame);
    c.Fill(x0 + 4, y0 + 3, x0 + 15, y0 + 6, gem[2]);
    // Dark above and left, light below and right: the reverse of ClassicBrick's bevel, so the gem
    // looks sunk into the frame.
    c.HLine(x0 + 4, x0 + 15, y0 + 3, gem[0]);
    c.VLine(x0 + 4, y0 + 3, y0 + 6, gem[0]);
    c.HLine(x0 + 5, x0 + 15, y0 + 6, gem[4]);
    c.VLine(x0 + 15, y0 + 4, y0 + 6, gem[4]);
    c.Set(x0 + 6, y0 + 4, gem[5]);
    c.Set(x0 + 7, y0 + 4, gem[3]);
    c.Set(x0 + 2, y0 + 5, frame[0]);
    c.Set(x0 + 17, y0 + 5, frame[0]);
}

// A glowing tube on a dark face.
void NeonBrick(Canvas& c, int x0, int y0, const Shades& s)
{
    c.Fill(x0, y0, x0 + 19, y0 + 9, NearBlack);
    c.Fill(x0 + 3, y0 + 3, x0 + 16, y0 + 6, s[0]);
    // The brightest ring lies one pixel in, with dimmer rings on either side, so the light seems
    // to fall off both ways.
    c.Frame(x0 + 1, y0 + 1, x0 + 18, y0 + 8, s[5]);
    c.Frame(x0 + 2, y0 + 2, x0 + 17, y0 + 7, s[2]);
    c.Frame(x0, y0, x0 + 19, y0 + 9, s[1]);
    for (int cx : {0, 19})
        for (int cy : {0, 9})
            c.Set(x0 + cx, y0 + cy, s[0]);
}

// Yellow and black warning stripes in a steel frame: nothing breaks this.
void HazardBrick(Canvas& c, int x0, int y0)
{
    ClassicBrick(c, x0, y0, RampShades(pal::Metal));
    // Stays inside the two-pixel bevel. Each hue takes six palette entries, hence 6 * Yellow. At
    // (2, 2) the quotient 4 / 3 is 1, odd, so yellow; at (4, 2) it is 2, so dark.
    for (int y = 2; y <= 7; ++y)
        for (int x = 2; x <= 17; ++x)
            c.Set(x0 + x, y0 + y, ((x + y) / 3) % 2 ? pal::Hue + 6 * Yellow + 3 : NearBlack);
}

// Steel plate with rivets.
void SteelBrick(Canvas& c, int x0, int y0)
{
    ClassicBrick(c, x0, y0, RampShades(pal::Metal));
    c.Fill(x0 + 2, y0 + 2, x0 + 17, y0 + 7, pal::Metal + 4);
    c.HLine(x0 + 2, x0 + 17, y0 + 2, pal::Metal + 5);
    Rivets(c, x0, y0, pal::Metal + 7, pal::Metal + 1);
}

// A cross of two braces on a dark steel face. The rivets go on last, so that they lie over the
// brace ends.
void IronBraceBrick(Canvas& c, int x0, int y0)
{
    ClassicBrick(c, x0, y0, RampShades(pal::Metal));
    c.Fill(x0 + 2, y0 + 2, x0 + 17, y0 + 7, pal::Metal + 2);
    for (int x = 2; x <= 17; ++x) {
        // Integer steps from y 2 at x = 2 to y 7 at x = 17; x = 9 gives 2 + 35 / 15 = 4. The
        // second brace is the same line mirrored as 9 - y.
        int y = 2 + (x - 2) * 5 / 15;
        c.Set(x0 + x, y0 + y, pal::Metal + 5);
        c.Set(x0 + x, y0 + 9 - y, pal::Metal + 5);
    }
    Rivets(c, x0, y0, pal::Metal + 7, pal::Metal);
}

// Types count from 1, because the hue tables are indexed with type - 1 or type - 2. Types 1 to 5
// are mostly coloured variants, while 6 and up share one metal or grey design per set. Sets
// outside 1..9, among them 0, fall to the neon design in the default case.
void DrawBrick(Canvas& c, int x0, int y0, int set, int type)
{
    // Gives each set and type its own grain as long as types stay below 10: set 4, type 3 gives
    // 43. Only the stone and wood painters use it.
    uint32_t seed = uint32_t(set * 10 + type);
    auto hue = [](int h) { return HueShades(h); };
    switch (set) {
    case 1: {
        const int h[5] = {Red, Orange, Yellow, Green, Blue};
        if (type < 6)
            ClassicBrick(c, x0, y0, hue(h[type - 1]));
        else
            SteelBrick(c, x0, y0);
        break;
    }
    case 2: {
        const int h[5] = {Cyan, Violet, Magenta, Lime, Azure};
        GemBrick(c, x0, y0, type < 6 ? hue(h[type - 1]) : RampShades(pal::Metal));
        // Replaces the outermost facet pixels by a single dark line all round.
        if (type == 6)
            c.Frame(x0, y0, x0 + 19, y0 + 9, pal::Metal);
        break;
    }
    case 3: {
        const int h[5] = {Pink, Teal, Yellow, Azure, Orange};
        PillBrick(c, x0, y0, type < 6 ? hue(h[type - 1]) : RampShades(pal::Metal));
        if (type == 6) {
            c.HLine(x0 + 3, x0 + 16, y0 + 5, pal::Metal + 1);
            c.HLine(x0 + 3, x0 + 16, y0 + 6, pal::Metal + 1);
        }
        break;
    }
    case 4: {
        const int h[4] = {Red, Green, Blue, Violet};
        // Type 1 is plain stone, so the hues start at type 2 and are indexed with type - 2: type 5
        // takes h[3], Violet. The wood set works alike.
        if (type == 1)
            StoneBrick(c, x0, y0, RampShades(pal::Stone), seed);
        else if (type < 6)
            StoneBrick(c, x0, y0, hue(h[type - 2]), seed);
        else {
            StoneBrick(c, x0, y0, GreyShades(), seed);
            // The two iron bands cover rings 1 and 2 of the block; the crack lies further in and
            // still shows.
            c.Frame(x0 + 1, y0 + 1, x0 + 18, y0 + 8, pal::Metal + 5);
            c.Frame(x0 + 2, y0 + 2, x0 + 17, y0 + 7, pal::Metal + 2);
        }
        break;
    }
    case 5: {
        const int h[4] = {Orange, Green, Red, Azure};
        if (type == 1)
            WoodBrick(c, x0, y0, RampShades(pal::Wood), seed);
        else if (type < 6)
            WoodBrick(c, x0, y0, hue(h[type - 2]), seed);
        else {
            // iron planks with heavy bolts
            WoodBrick(c, x0, y0, RampShades(pal::Metal), seed);
            // These are the places where WoodBrick put its nail heads. They are painted over in
            // white, each with a dark pixel to its right.
            for (int bx : {2, 17})
                for (int by : {2, 7}) {
                    c.Set(x0 + bx, y0 + by, pal::White);
                    c.Set(x0 + bx + 1, y0 + by, pal::Metal);
                }
        }
        break;
    }
    case 6: {
        const int h[5] = {Cyan, Azure, Blue, Teal, Violet};
        if (type < 6)
            IceBrick(c, x0, y0, hue(h[type - 1]));
        else {
            IceBrick(c, x0, y0, RampShades(pal::Metal));
            // Two families of diagonals form a lattice. The 40 is a multiple of 4, so it changes
            // no match but keeps the operand positive: x = 2, y = 7 gives 35, not -5.
            for (int y = 2; y <= 7; ++y)
                for (int x = 2; x <= 17; ++x)
                    if ((x + y) % 4 == 0 || (x - y + 40) % 4 == 0)
                        c.Set(x0 + x, y0 + y, pal::Metal + 2);
        }
        break;
    }
    case 7: {
        const int h[5] = {Red, Lime, Yellow, Cyan, Magenta};
        if (type < 6)
            TechBrick(c, x0, y0, hue(h[type - 1]));
        else
            HazardBrick(c, x0, y0);
        break;
    }
    case 8: {
        const int h[5] = {Red, Green, Blue, Orange, Pink};
        if (type < 6)
            CandyBrick(c, x0, y0, hue(h[type - 1]), RampShades(pal::Stone));
        else {
            CandyBrick(c, x0, y0, RampShades(pal::Metal), GreyShades());
            Rivets(c, x0, y0, pal::Metal + 7, pal::Metal);
        }
        break;
    }
    case 9: {
        Shades gold = RampShades(pal::GoldRamp - 1);
        // The ramp is taken from one entry before GoldRamp; setting the darkest shade by hand
        // makes sure that it is a gold entry too.
        gold.s[0] = pal::GoldRamp;
        // Type 2 is the odd one with a steel frame and the last hue, Cyan. Types 3 to 5 go on in
        // gold with h[1] to h[3], so Green follows Red without a gap.
        const int h[5] = {Red, Green, Blue, Violet, Cyan};
        if (type == 1)
            PlateBrick(c, x0, y0, gold, hue(h[0]));
        else if (type == 2)
            PlateBrick(c, x0, y0, RampShades(pal::Metal), hue(h[4]));
        else if (type < 6)
            PlateBrick(c, x0, y0, gold, hue(h[type - 2]));
        else
            IronBraceBrick(c, x0, y0);
        break;
    }
    default: {
        const int h[5] = {Cyan, Magenta, Yellow, Lime, Orange};
        if (type < 6)
            NeonBrick(c, x0, y0, hue(h[type - 1]));
        else {
            NeonBrick(c, x0, y0, RampShades(pal::Metal));
            // Replaces the inside of the tube by a steel plate; the crossed lines run between its
            // corners and must follow the fill.
            c.Fill(x0 + 3, y0 + 3, x0 + 16, y0 + 6, pal::Metal + 2);
            c.Line(x0 + 3, y0 + 3, x0 + 16, y0 + 6, pal::Metal + 6);
            c.Line(x0 + 3, y0 + 6, x0 + 16, y0 + 3, pal::Metal + 6);
        }
        break;
    }
    }
}

// A capsule: a pill with a dark rim and its label in the tiny font or a small picture.
void Capsule(Canvas& c, int x0, int y0, int type)
{
    struct Look
    {
        int hue;
        const char* label;
        bool darkText;
    };
    // Indexed by type. Entry 0 is a filler, as types run from 1 to 10. Type 3 has no label because
    // its picture is drawn by hand below.
    const Look looks[11] = {
        {0, "", false},        {Azure, "SLOW", false}, {Orange, "FAST", false}, {Red, "", false},
        {Teal, "NEXT", false}, {Green, "1UP", false},  {Violet, ">>2", false},  {Magenta, "REV", false},
        {Yellow, "100", true}, {Lime, "80", true},     {Pink, "???", false},
    };
    const Look& look = looks[type];
    Shades s = HueShades(look.hue);
    if (type == 3)
        // a shade darker than the others so the white skull stands out; the rim is red's darkest tone
        s = Shades{{pal::Hue + 6 * Red, pal::Hue + 6 * Red, pal::Hue + 6 * Red + 1, pal::Hue + 6 * Red + 2,
                    pal::Hue + 6 * Red + 3, pal::Hue + 6 * Red + 4}};
    const int rowShade[10] = {0, 4, 5, 3, 3, 2, 2, 1, 1, 0};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // the pill's ends are rounded with its own dark shades: every pixel of the cell is the capsule's
            int inset = (y == 0 || y == 9) ? 2 : (y == 1 || y == 8) ? 1 : 0;
            int col;
            // Past the inset lies the rounded end. The rim is lighter at the top and left, but the
            // test for row 9 keeps the bottom dark even where it meets the left side: (2, 9) gets
            // s[0].
            if (x < inset || x > 19 - inset)
                col = s[0];
            else if (y == 0 || y == 9 || x == inset || x == 19 - inset)
                col = (y == 0 || x == inset) && !(y == 9) ? s[1] : s[0];
            else
                col = s[rowShade[y]];
            c.Set(x0 + x, y0 + y, col);
        }
    // the seam of the capsule's two halves
    c.VLine(x0 + 4, y0 + 1, y0 + 8, s[1]);
    c.VLine(x0 + 15, y0 + 1, y0 + 8, s[1]);
    // Dark labels use the hue's first entry with a light shadow; the others are white with a dark
    // shadow.
    int ink = look.darkText ? pal::Hue + 6 * look.hue : pal::White;
    int shadow = look.darkText ? s[4] : s[0];
    std::string label = look.label;
    if (type == 3) {
        // a skull
        const char* skull[6] = {".###.", "#####", "#.#.#", "#####", ".###.", ".#.#."};
        // Dots leave the capsule's own shading in place, except for the two eye sockets in row 2,
        // which are blackened.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x)
                if (skull[y][x] == '#')
                    c.Set(x0 + 5 + x, y0 + 2 + y, pal::White);
                else if (y == 2 && (x == 1 || x == 3))
                    c.Set(x0 + 5 + x, y0 + 2 + y, pal::Black);
        c.Text(x0 + 11, y0 + 3, "-1", pal::White, blxkit::Font3x5);
        return;
    }
    // Centres the label in the 20 pixels: one 15 pixels wide would start at (20 - 15) / 2 = 2.
    int w = Canvas::TextWidth(label, blxkit::Font3x5);
    int tx = x0 + (20 - w) / 2, ty = y0 + 3;
    if (label == ">>2") {
        // two arrow heads and a 2
        const char* arrows[5] = {"#..#..", ".#..#.", "..#..#", ".#..#.", "#..#.."};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                if (arrows[y][x] == '#') {
                    // The shadow falls one pixel right and down, on a spot the loop reaches only
                    // in the next row. Ink that belongs there is therefore drawn after it and
                    // wins.
                    c.Set(x0 + 5 + x + 1, y0 + ty - y0 + y + 1, shadow);
                    c.Set(x0 + 5 + x, y0 + 3 + y, ink);
                }
        c.Text(x0 + 13, y0 + 4, "2", shadow, blxkit::Font3x5);
        c.Text(x0 + 12, y0 + 3, "2", ink, blxkit::Font3x5);
        return;
    }
    c.Text(tx + 1, ty + 1, label, shadow, blxkit::Font3x5);
    c.Text(tx, ty, label, ink, blxkit::Font3x5);
}

// White pixels up and left of the middle show where the light falls. All 25 pixels are set,
// corners included, so the sprite is a full square and not a cut-out.
void BallSprite(Canvas& c, int x0, int y0)
{
    const int b[5][5] = {
        {pal::Ball, pal::Ball + 1, pal::Ball + 2, pal::Ball + 1, pal::Ball},
        {pal::Ball + 1, pal::White, pal::White, pal::Ball + 2, pal::Ball},
        {pal::Ball + 2, pal::White, pal::Ball + 2, pal::Ball + 1, pal::Ball},
        {pal::Ball + 1, pal::Ball + 2, pal::Ball + 1, pal::Ball, pal::Metal + 3},
        {pal::Ball, pal::Ball, pal::Ball, pal::Metal + 3, pal::Metal + 3},
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            c.Set(x0 + x, y0 + y, b[y][x]);
}

void PaddleSprite(Canvas& c, int x0, int y0)
{
    const int metalRow[5] = {pal::Metal + 7, pal::Metal + 6, pal::Metal + 4, pal::Metal + 2, pal::Metal + 1};
    const int redRow[5] = {pal::PaddleRed + 4, pal::PaddleRed + 3, pal::PaddleRed + 2, pal::PaddleRed + 1,
                           pal::PaddleRed};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 40; ++x) {
            // Red caps cover x 0..6 and 33..39, with metal between them. The tests below then lay
            // the grey joints at 7 and 32 and the lamp at 18..21 over this, all mirrored about the
            // middle.
            int col = (x < 7 || x > 32) ? redRow[y] : metalRow[y];
            if (x == 7 || x == 32)
                col = pal::Grey + 1;
            if (x >= 18 && x <= 21 && y >= 1 && y <= 3)
                col = y == 2 ? pal::Glow + 4 : pal::Glow + 2;
            c.Set(x0 + x, y0 + y, col);
        }
    for (int corner : {0, 39}) {
        // Dims the bright upper corners from PaddleRed + 4 to + 2, so that the ends look rounded.
        c.Set(x0 + corner, y0, pal::PaddleRed + 2);
        c.Set(x0 + corner, y0 + 4, pal::PaddleRed);
    }
}

// The bonus ball: a big shining sphere with a spark.
void BonusBallIcon(Canvas& c, int x0, int y0)
{
    // a gold-rimmed tile under the sphere, so that the icon fills its cell on every background
    Shades g = RampShades(pal::GoldRamp - 1);
    g.s[0] = pal::GoldRamp;
    c.Fill(x0, y0, x0 + 13, y0 + 13, HueShades(Blue)[0]);
    c.Bevel(x0, y0, x0 + 13, y0 + 13, g[4], g[1], 1);
    // The two corners where the light and dark edges meet get a middle tone.
    c.Set(x0, y0 + 13, g[2]);
    c.Set(x0 + 13, y0, g[2]);
    Shades s = HueShades(Azure);
    // Lights the disc as a sphere: u and v serve as the surface direction, the root as its height,
    // and the light comes from the upper left. At the centre l is exactly 0.5, which fails l > 0.5
    // and gives shade 3; u = v = -0.5 gives about 0.95 and shade 5. The max keeps the root from a
    // negative argument at the rim.
    c.Disc(x0 + 7, y0 + 7, 5.9, 5.9, [&](int, int, double u, double v) {
        double l = -0.55 * u - 0.65 * v + 0.5 * std::sqrt(std::max(0.0, 1 - u * u - v * v));
        int k = l > 0.75 ? 5 : l > 0.5 ? 4 : l > 0.25 ? 3 : l > 0.0 ? 2 : l > -0.3 ? 1 : 0;
        return s[k];
    });
    c.Set(x0 + 4, y0 + 3, pal::White);
    c.Set(x0 + 4, y0 + 4, pal::White);
    c.Set(x0 + 3, y0 + 4, pal::White);
    // a spark at the lower right
    c.Set(x0 + 10, y0 + 8, pal::Gold);
    c.Set(x0 + 9, y0 + 9, pal::Gold);
    c.Set(x0 + 11, y0 + 9, pal::Gold);
    c.Set(x0 + 10, y0 + 10, pal::Gold);
    c.Set(x0 + 10, y0 + 9, pal::White);
}

// The tokens spell B, O, N, U, S on gold coins with gems of five colours.
void Token(Canvas& c, int x0, int y0, int k)
{
    // k counts from 0 to 4 here, while token numbers on the sheet start at 1.
    const char letters[5] = {'B', 'O', 'N', 'U', 'S'};
    const int hues[5] = {Red, Orange, Green, Azure, Violet};
    Shades g = RampShades(pal::GoldRamp - 1);
    g.s[0] = pal::GoldRamp;
    Shades h = HueShades(hues[k]);
    // a gold plaque that fills its cell: bevelled rim, a gem-coloured face, corners cut in dark gold
    c.Fill(x0, y0, x0 + 14, y0 + 11, g[2]);
    c.Bevel(x0, y0, x0 + 14, y0 + 11, g[4], g[0], 1);
    c.Bevel(x0 + 1, y0 + 1, x0 + 13, y0 + 10, g[3], g[1], 1);
    // u + v runs from 0 at the face's upper left to 17 at its lower right, so the face splits into
    // a light corner, a middle band and a dark corner.
    c.Shade(x0 + 2, y0 + 2, x0 + 12, y0 + 9, [&](int x, int y) {
        int u = x - x0 - 2, v = y - y0 - 2;
        return u + v < 4 ? h[4] : u + v > 12 ? h[1] : h[2];
    });
    for (int cx : {0, 14})
        for (int cy : {0, 11})
            c.Set(x0 + cx, y0 + cy, g[1]);
    std::string t(1, letters[k]);
    // The dark copy, one pixel right and down, must come first so that the white letter covers it.
    c.Text(x0 + 6, y0 + 3, t, h[0]);
    c.Text(x0 + 5, y0 + 2, t, pal::White);
}

// The box is 84 by 29 pixels, and both of its texts are centred on the width of 84.
void PasswordBox(Canvas& c, int x0, int y0)
{
    Shades m = RampShades(pal::Wall);
    c.Fill(x0, y0, x0 + 83, y0 + 28, m[2]);
    c.Bevel(x0, y0, x0 + 83, y0 + 28, m[4], m[0], 1);
    c.Bevel(x0 + 1, y0 + 1, x0 + 82, y0 + 27, m[3], m[1], 1);
    std::string title = "PASSWORD";
    int w = Canvas::TextWidth(title, blxkit::Font3x5);
    c.Text(x0 + (84 - w) / 2 + 1, y0 + 3 + 1, title, m[0], blxkit::Font3x5);
    c.Text(x0 + (84 - w) / 2, y0 + 3, title, pal::Gold, blxkit::Font3x5);
    // the field the game prints the password into: 8 cells from (9, 10)
    c.Fill(x0 + 7, y0 + 9, x0 + 74, y0 + 18, pal::Black);
    // Dark above and left, light below and right, against the raised outer bevel, so the field
    // looks sunken. The light lines come last and take both shared corners.
    c.HLine(x0 + 6, x0 + 75, y0 + 8, m[0]);
    c.VLine(x0 + 6, y0 + 8, y0 + 19, m[0]);
    c.HLine(x0 + 6, x0 + 75, y0 + 19, m[4]);
    c.VLine(x0 + 75, y0 + 8, y0 + 19, m[4]);
    std::string hint = "CLICK TO PLAY";
    w = Canvas::TextWidth(hint, blxkit::Font3x5);
    c.Text(x0 + (84 - w) / 2, y0 + 22, hint, pal::Metal + 7, blxkit::Font3x5);
}

} // namespace

// Makes the file's own token painter available outside, so that a token drawn elsewhere matches
// the one on the sheet.
void DrawToken(Canvas& c, int x, int y, int k)
{
    Token(c, x, y, k);
}

blxkit::Picture SpriteSheet()
{
    Canvas c;
    // Every sprite where the game cuts it (formats/SpriteSheetFile.h).
    for (int set = 0; set < blx::BrickSets; ++set) {
        // Brick, capsule, ball and paddle places are offsets from this cell's corner. Only the
        // bricks depend on the set; the other sprites are painted alike in every cell.
        const blx::Place o = blx::SetCell(set).value();
        for (int t = 1; t <= blx::BrickTypes; ++t)
            DrawBrick(c, o.x + blx::BrickInCell(t).x, o.y + blx::BrickInCell(t).y, set, t);
        for (int t = 1; t <= blx::CapsuleTypes; ++t)
            Capsule(c, o.x + blx::CapsuleInCell(t).x, o.y + blx::CapsuleInCell(t).y, t);
        BallSprite(c, o.x + blx::BallInCell.x, o.y + blx::BallInCell.y);
        PaddleSprite(c, o.x + blx::PaddleInCell.x, o.y + blx::PaddleInCell.y);
    }
    // From here on the places are relative to the sheet itself, and each sprite is painted once,
    // not per set.
    BonusBallIcon(c, blx::BonusBallIconInSheet.x, blx::BonusBallIconInSheet.y);
    for (int t = 1; t <= blx::TokenCount; ++t)
        Token(c, blx::TokenInSheet(t).x, blx::TokenInSheet(t).y, t - 1);
    PasswordBox(c, blx::PasswordBoxInSheet.x, blx::PasswordBoxInSheet.y);
    return c.picture();
}

} // namespace blxdata
