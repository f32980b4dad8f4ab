// Screen images, sprites and the drawing operations of the 320 x 200 screen.
#include "Harness.h"
#include "display/Images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace blx {
namespace {

// Written by hand, not through the format, since it must also write headers that lie about the length.
std::vector<uint8_t> ImageFile(uint16_t segment, uint16_t offset, uint16_t length, size_t dataBytes,
                               uint8_t base = 0)
{
    // The header is seven bytes: the 0xFD mark, then segment, offset and length as 16-bit words
    // with the low byte first. `length` and `dataBytes` are separate, so a test can promise 64000
    // bytes and supply 1000.
    std::vector<uint8_t> file = {0xFD,
                                 uint8_t(segment),
                                 uint8_t(segment >> 8),
                                 uint8_t(offset),
                                 uint8_t(offset >> 8),
                                 uint8_t(length),
                                 uint8_t(length >> 8)};
    // The sum wraps at 256. As 7 shares no factor with 256, the values repeat only after 256
    // bytes, so a load shifted by a few bytes gives wrong pixels.
    for (size_t i = 0; i < dataBytes; ++i)
        file.push_back(uint8_t(base + i * 7));
    return file;
}

// The message a call stops with, or "" when it runs through.
template <class F> std::string FatalOf(F&& f)
{
    // Only Fatal is turned into text. Another exception leaves the helper and fails the test by
    // itself, so "" really means that the call returned.
    try {
        f();
    } catch (const Fatal& e) {
        return e.what();
    }
    return "";
}

// Each test gets its own machine, already in graphics mode. `g` refers into `m`, so `m` has to
// stay declared before it: members are initialised in the order of declaration.
struct ImagesFixture : ::testing::Test
{
    test::TestMachine m;
    Game& g = m.g();
    uint8_t* screen = nullptr;

    void SetUp() override
    {
        SetGraphicsMode(g);
        // Fetched after the mode is set. Tests read and write pixels through this pointer, past
        // the drawing routines, and several count on a screen that is all 0 at this point.
        screen = g.pc.VideoMemory();
    }
    // A screen where every pixel tells its place.
    void Pattern()
    {
        // 251 is prime and 320 is no multiple of it, so neighbours differ across and down: the
        // pixel below is 69 further on, modulo 251. With a divisor of 320, a capture from the
        // wrong row could look right.
        for (int i = 0; i < 64000; ++i)
            screen[i] = uint8_t(i % 251);
    }
    // There is no range check: x must be 0 to 319 and y 0 to 199, else the read lands in another
    // row or outside the screen.
    uint8_t At(int x, int y) const { return screen[y * 320 + x]; }
};

// The file is written in small letters and asked for in capitals, so the lookup must ignore case.
// The last byte is 63999 * 7 modulo 256, which is 249.
TEST_F(ImagesFixture, FullScreenImageGoesToVideoMemory)
{
    m.WriteFile("title.ark", ImageFile(0xA000, 0, 64000, 64000));
    LoadScreenImage(g, "TITLE.ARK");
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(5, 0), 35);
    EXPECT_EQ(At(319, 199), uint8_t(63999 * 7));
}

// The 9s show what the load leaves alone. Data byte 99 is 1 + 693 = 694, stored as 182, and pixel
// 100 is the first that must still be 9.
TEST_F(ImagesFixture, ShortImageChangesOnlyItsLength)
{
    std::fill(screen, screen + 64000, 9);
    m.WriteFile("part.ark", ImageFile(0xA000, 0, 100, 100, 1));
    LoadScreenImage(g, "part.ark");
    EXPECT_EQ(screen[0], 1);
    EXPECT_EQ(screen[99], uint8_t(1 + 99 * 7));
    EXPECT_EQ(screen[100], 9);
    EXPECT_EQ(screen[63999], 9);
}

TEST_F(ImagesFixture, BrokenImagesStopWithOneLine)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
        std::string message;
    };
    // The first two files run out of bytes: four of seven in the header, then 1000 of 64000 in the
    // data. The last two have all their data, so only the destination can be refused: 0xFFF0 +
    // 0x20 is 0x10010, 16 bytes beyond the end of the 64 KB segment.
    const Case cases[] = {
        {"header cut short", {0xFD, 0x00, 0xA0, 0x00}, "Input past end of file: bad.ark"},
        {"length beyond the data", ImageFile(0xA000, 0, 64000, 1000), "Input past end of file: bad.ark"},
        {"destination outside video memory", ImageFile(0xB800, 0, 10, 10), "Bad file format: bad.ark"},
        {"destination running past video memory", ImageFile(0xA000, 0xFFF0, 0x20, 0x20),
         "Bad file format: bad.ark"},
    };
    for (const auto& c : cases) {
        m.WriteFile("bad.ark", c.file);
        EXPECT_EQ(FatalOf([&] { LoadScreenImage(g, "bad.ark"); }), c.message) << c.what;
    }
    EXPECT_EQ(FatalOf([&] { LoadScreenImage(g, "none.ark"); }), "File not found: none.ark");
}

TEST_F(ImagesFixture, CaptureOrdersTheCorners)
{
    Pattern();
    // A slot is given in units of four bytes: 610 * 4 = 2440, which is the 4-byte header plus 84 *
    // 29 pixels, so this capture fills it exactly.
    SpriteSheet a(610, 1), b(610, 1);
    CaptureSprite(g, 83, 133, 0, 105, a, 1);
    CaptureSprite(g, 0, 105, 83, 133, b, 1);
    const uint8_t* s = a.Slot(1);
    // The first header word is the width in bits, 84 * 8 = 672, and the second the height in rows,
    // 133 - 105 + 1 = 29. Both corners belong to the image.
    EXPECT_EQ(s[0] | s[1] << 8, 672);
    EXPECT_EQ(s[2] | s[3] << 8, 29);
    EXPECT_TRUE(std::equal(s, s + 2440, b.Slot(1)));
    EXPECT_EQ(s[4], At(0, 105));
    EXPECT_EQ(s[4 + 83], At(83, 105));
    // This is the last byte of the slot, 4 + 28 * 84 + 83 = 2439. Pixels follow the header row by
    // row without padding.
    EXPECT_EQ(s[4 + 28 * 84 + 83], At(83, 133));
}

// Equal y values mean a height of 1, not 0. Width(1) gives pixels, 200 - 21 + 1 = 180, while the
// stored word holds 180 * 8 = 1440 bits.
TEST_F(ImagesFixture, OneRowCapture)
{
    Pattern();
    SpriteSheet sheet(802, 1);
    CaptureSprite(g, 21, 190, 200, 190, sheet, 1);
    EXPECT_EQ(sheet.Width(1), 180);
    EXPECT_EQ(sheet.Slot(1)[0] | sheet.Slot(1)[1] << 8, 1440);
    EXPECT_EQ(sheet.Height(1), 1);
}

TEST_F(ImagesFixture, CaptureMayRunIntoTheNextSlotButNotPastTheSheet)
{
    Pattern();
    SpriteSheet sheet(51, 2); // 204 bytes a slot: a 20 x 10 image exactly
    CaptureSprite(g, 0, 0, 19, 9, sheet, 1);
    CaptureSprite(g, 0, 0, 19, 19, sheet, 1); // 404 bytes: into slot 2, within the sheet
    EXPECT_EQ(sheet.Height(1), 20);
    // From slot 2 the same 404 bytes would start at 204 and end at 608, beyond the sheet's 408.
    // The limit is the end of the sheet, not of the slot.
    EXPECT_EQ(FatalOf([&] { CaptureSprite(g, 0, 0, 19, 19, sheet, 2); }), "Illegal function call");
    // Slots count from 1, so a sheet of two has no slot 3. The image is tiny, 8 bytes with its
    // header, so that the slot number is what gets refused.
    EXPECT_EQ(FatalOf([&] { CaptureSprite(g, 0, 0, 1, 1, sheet, 3); }), "Illegal function call");
}

TEST_F(ImagesFixture, PutSpriteMustLieWhollyOnTheScreen)
{
    SpriteSheet pointer(28, 1);
    CaptureSprite(g, 0, 0, 8, 11, pointer, 1); // 9 x 12
    struct Case
    {
        int x, y;
        bool allowed;
    };
    // The furthest place for a 9 x 12 sprite is 311,188, since 311 + 9 = 320 and 188 + 12 = 200.
    // One more either way is an error: sprites are refused, not clipped as lines are.
    const Case cases[] = {{311, 188, true}, {312, 188, false}, {311, 189, false}, {0, 0, true},
                          {-1, 0, false},   {0, -1, false},    {400, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(FatalOf([&] { PutSprite(g, c.x, c.y, pointer, 1, DrawMode::Opaque); }),
                  c.allowed ? "" : "Illegal function call")
            << c.x << "," << c.y;
}

TEST_F(ImagesFixture, OpaqueReplacesEveryPixelColourZeroIncluded)
{
    Pattern();
    SpriteSheet sheet(51, 1);
    // The top ten rows become 0 apart from one pixel of 77, so the captured sprite is nearly all
    // colour 0. Put over a screen of 5s, a transparent 0 would leave 5s behind.
    std::fill(screen, screen + 320 * 10, 0);
    screen[3] = 77;
    CaptureSprite(g, 0, 0, 19, 9, sheet, 1);
    std::fill(screen, screen + 64000, 5);
    PutSprite(g, 311 - 19, 190, sheet, 1, DrawMode::Opaque);
    // The sprite covers columns 292 to 311 and rows 190 to 199. The 77 from column 3 therefore
    // lands at 295, and columns 291 and 312 must keep their 5.
    EXPECT_EQ(At(292, 190), 0);
    EXPECT_EQ(At(295, 190), 77);
    EXPECT_EQ(At(311, 199), 0);
    EXPECT_EQ(At(291, 190), 5);
    EXPECT_EQ(At(312, 190), 5);
}

TEST_F(ImagesFixture, XorTwiceRestoresTheScreen)
{
    Pattern();
    SpriteSheet sheet(28, 1);
    CaptureSprite(g, 40, 40, 48, 51, sheet, 1);
    // Byte 4 is the first pixel after the header. Making it equal to the screen pixel it will meet
    // gives a known result, 5 xor 5 = 0. Both changes must come before the copy in `before` is
    // taken.
    sheet.Slot(1)[4] = 5;
    screen[100 * 320 + 100] = 5;
    const std::vector<uint8_t> before(screen, screen + 64000);
    PutSprite(g, 100, 100, sheet, 1, DrawMode::Xor);
    EXPECT_EQ(At(100, 100), 0) << "5 over 5";
    EXPECT_EQ(At(101, 100), uint8_t(before[100 * 320 + 101] ^ sheet.Slot(1)[5]));
    PutSprite(g, 100, 100, sheet, 1, DrawMode::Xor);
    EXPECT_EQ(std::vector<uint8_t>(screen, screen + 64000), before);
}

TEST_F(ImagesFixture, PixelsOffTheScreen)
{
    // Without a check on x these would hit real pixels: 320,0 is the same offset as 0,1, and -1,5
    // the same as 319,4. That is why the whole screen is searched and not just an edge.
    SetPixel(g, 320, 0, 4);
    SetPixel(g, -1, 5, 4);
    SetPixel(g, 0, 200, 4);
    EXPECT_TRUE(std::all_of(screen, screen + 64000, [](uint8_t p) { return p == 0; }));
    // -1 cannot be mistaken for a colour, as colours are 0 to 255.
    for (const auto& [x, y] : {std::pair{320, 0}, {-1, 0}, {0, 200}, {0, -1}})
        EXPECT_EQ(GetPixel(g, x, y), -1) << x << "," << y;
    SetPixel(g, 319, 199, 4);
    EXPECT_EQ(GetPixel(g, 319, 199), 4);
}

TEST_F(ImagesFixture, BoxesAndLinesIncludeBothEnds)
{
    // The corners are given in reverse and must be put in order. Both ends count: columns 10 to 30
    // are 21 and rows 5 to 20 are 16, so 336 pixels.
    FillBox(g, 30, 20, 10, 5, 3);
    EXPECT_EQ(At(10, 5), 3);
    EXPECT_EQ(At(30, 20), 3);
    EXPECT_EQ(At(31, 20), 0);
    EXPECT_EQ(At(10, 21), 0);
    EXPECT_EQ(std::count(screen, screen + 64000, 3), 21 * 16);

    // The line that follows is given no colour and takes the current text colour. It runs from
    // right to left and includes both ends, hence 101 pixels.
    SetTextColour(g, 12);
    DrawLine(g, 200, 150, 100, 150);
    EXPECT_EQ(At(100, 150), 12);
    EXPECT_EQ(At(200, 150), 12);
    EXPECT_EQ(std::count(screen, screen + 64000, 12), 101);
    DrawLine(g, 0, 0, 319, 199, 7);
    EXPECT_EQ(At(0, 0), 7);
    EXPECT_EQ(At(319, 199), 7);
    DrawLine(g, -50, 10, 400, 10, 8); // clipped, not an error
    EXPECT_EQ(At(319, 10), 8);
}

TEST_F(ImagesFixture, CircleIsFlattenedToLookRound)
{
    DrawCircle(g, 160, 100, 40.0f, 9);
    // The vertical radius is 40 * 213 / 256 = 33.28, so the top of the curve is 33 rows above the
    // centre and row 34 stays empty.
    const double ry = 40.0 * 213 / 256; // 33.3
    int count = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (At(x, y) == 9) {
                ++count;
                // Each distance is divided by its own radius, which makes every point of the
                // ellipse come to 1. The tolerance of 0.06 is about two pixels, room for rounding
                // to whole pixels.
                const double dx = (x - 160) / 40.0, dy = (y - 100) / ry;
                EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0, 0.06) << x << "," << y;
                EXPECT_EQ(At(320 - x, 200 - y), 9) << "symmetric about the centre";
            }
    // The checks above run only on pixels that were drawn, so an empty screen would pass them.
    // This count rules that out.
    EXPECT_GT(count, 150);
    EXPECT_EQ(At(120, 100), 9);
    EXPECT_EQ(At(160, 100 - 33), 9);
    EXPECT_EQ(At(160, 100 - 34), 0);

    DrawCircle(g, 0, 0, 500.0f, 2); // wholly or partly outside: skipped pixels, no failure
    EXPECT_EQ(FatalOf([&] { DrawCircle(g, 10, 10, -1.0f, 2); }), "Illegal function call");
}

TEST_F(ImagesFixture, PrintingBlanksErasesTheField)
{
    std::fill(screen, screen + 64000, 7);
    // Row 13, column 17 is pixel 128,96, because both count from 1 and a character cell is 8 x 8.
    // Eight blanks cover 128 to 191 by 96 to 103, and the loop adds a border of one pixel that
    // must stay 7.
    MoveTextCursor(g, 13, 17);
    PrintText(g, "        ");
    for (int y = 95; y <= 104; ++y)
        for (int x = 127; x <= 192; ++x) {
            const bool inside = x >= 128 && x <= 191 && y >= 96 && y <= 103;
            EXPECT_EQ(At(x, y), inside ? 0 : 7) << x << "," << y;
        }
    EXPECT_EQ(g.CursorColumn, 25);
}

TEST_F(ImagesFixture, PrintDrawsTheRomShapesInTheCurrentColour)
{
    SetTextColour(g, 14);
    // The last argument ends the line: the cursor goes to column 1 of row 2 instead of staying
    // behind the letter.
    PrintText(g, "A", true);
    // A shape is eight bytes, top row first, with 0x80 as the leftmost pixel. Clear bits are
    // expected as 0.
    const uint8_t* shape = g.pc.RomFont() + 'A' * 8;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(At(c, r), (shape[r] & (0x80 >> c)) ? 14 : 0) << c << "," << r;
    EXPECT_EQ(g.CursorRow, 2);
    EXPECT_EQ(g.CursorColumn, 1);

    // Past column 40 the text goes on at column 1 of the next row.
    MoveTextCursor(g, 5, 39);
    PrintText(g, "ABC");
    // A and B fill columns 39 and 40, pixels 304 to 319 of row 5, and C goes to the start of row
    // 6. Only the top pixel row of the cells is searched, which is enough since these letters have
    // pixels there.
    EXPECT_NE(std::count(screen + 32 * 320 + 304, screen + 32 * 320 + 320, 14), 0);
    EXPECT_NE(std::count(screen + 40 * 320, screen + 40 * 320 + 16, 14), 0);
    EXPECT_EQ(g.CursorRow, 6);
    EXPECT_EQ(g.CursorColumn, 2);
    EXPECT_EQ(FatalOf([&] { MoveTextCursor(g, 26, 1); }), "Illegal function call");
    EXPECT_EQ(FatalOf([&] { MoveTextCursor(g, 1, 41); }), "Illegal function call");
}

TEST(NumberText, SignPositionDigitsAndOneBlank)
{
    // A number from 0 up has a blank where the minus would stand, and one blank follows in either
    // case. -32768 is the lowest 16-bit value and has no positive counterpart in 16 bits.
    const std::pair<int, const char*> cases[] = {
        {1234, " 1234 "}, {-5, "-5 "}, {0, " 0 "}, {-32768, "-32768 "}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(NumberText(n), text) << n;
}

TEST_F(ImagesFixture, ClearScreenBlanksAndHomesTheCursor)
{
    Pattern();
    MoveTextCursor(g, 10, 10);
    ClearScreen(g);
    EXPECT_TRUE(std::all_of(screen, screen + 64000, [](uint8_t p) { return p == 0; }));
    EXPECT_EQ(g.CursorRow, 1);
    EXPECT_EQ(g.CursorColumn, 1);
}

} // namespace
} // namespace blx
