// The title: the scroll text and font files, glyph numbers, the scroller, the xor pointer with its
// clamps, and the three buttons.
#include "ScreenKit.h"
#include "formats/FontFile.h"

namespace blx {
namespace {

using test::ScreenMachine;

// The constructor writes a title.spc of its own, so the file under test has to replace it before
// the load.
std::string TitleTextOf(const std::string& file)
{
    ScreenMachine m;
    m.WriteFile("title.spc", file);
    LoadTitleText(m.g());
    return m.g().Title.TitleText;
}

TEST(LoadTitleText, FollowsTheItemRules)
{
    // The first number in the file says how many items to join, with nothing put between them.
    // Blanks in front of an unquoted item are skipped, which is why "  de f  " adds "DE F  ". The
    // case with NUL bytes needs an explicit length, as a plain literal would end at the first NUL;
    // its 11 bytes stop after the last CR, so that item ends without a LF.
    const struct
    {
        std::string file, text;
    } cases[] = {
        {"2\r\n\"ab, c\"\r\n  de f  \r\n", "AB, CDE F  "}, // quotes hold commas; blanks before the end stay
        {"3\r\nab,cd\r\n\"x\"\r\n", "ABCDX"},              // a comma ends an unquoted item
        {"2,a,b", "AB"},                                   // the count ends at a comma
        {"2 \"a\" \"b\"", "AB"},                           // ... or at a blank
        {std::string("2\r\na\0b\r\nc\0\r\n", 11), "ABC"},  // NUL bytes are dropped
        {"2\r\n\r\nx\r\n", "X"},                       // CR LF is one line end: the empty line is one item
        {"1\r\n\"a\r\nb\"\r\n", "A\r\nB"},             // a quoted item runs to the closing quote
        {"1\r\n\"open to the end", "OPEN TO THE END"}, // ... or to the end of the file
        {"1\r\n{az}~\xE9\r\n", "{AZ}~\xE9"},           // only a..z change
        {"0\r\nunread\r\n", ""},
        {"-3\r\n", ""},
        {"2.5\r\na\r\nb\r\n", "AB"}, // the count rounds to even
        {"1\r\nextra items, are not read\r\n", "EXTRA ITEMS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleTextOf(c.file), c.text) << c.file;
}

TEST(LoadTitleText, StopsOnAFileItCannotUse)
{
    // The last case joins 20000 and 12768 characters, 32768 in all and one more than a text may
    // hold. Neither item is too long alone, so the limit has to be checked on the joined text.
    const struct
    {
        std::string file, message;
    } cases[] = {
        {"3\r\n\"a\"\r\n\"b\"\r\n", "Input past end of file: title.spc"},
        {"", "Input past end of file: title.spc"},
        {"99999\r\na\r\n", "Overflow: title.spc"},
        {"2\r\n\"" + std::string(20000, 'x') + "\"\r\n\"" + std::string(12768, 'y') + "\"\r\n",
         "String too long: title.spc"},
    };
    for (const auto& c : cases) {
        ScreenMachine m;
        m.WriteFile("title.spc", c.file);
        try {
            LoadTitleText(m.g());
            // Reached only if the load returns normally; without it a missing stop would pass
            // unnoticed.
            ADD_FAILURE() << "no stop for " << c.file.substr(0, 20);
        } catch (const Fatal& f) {
            EXPECT_EQ(std::string(f.what()), c.message);
        }
    }
    // The longest text that is still accepted, 32767 characters, marks the other side of the
    // limit.
    ScreenMachine full;
    full.WriteFile("title.spc", "1\r\n\"" + std::string(32767, 'x') + "\"\r\n");
    LoadTitleText(full.g());
    EXPECT_EQ(full.g().Title.TitleText.size(), 32767u);
    // The same machine loaded this file a moment ago, so the second load must go back to the
    // folder and stop, not reuse the text it has.
    std::filesystem::remove(full.dir / "title.spc");
    EXPECT_THROW(LoadTitleText(full.g()), Fatal);
}

TEST(GlyphIndex, CodesFrom33To96HaveTheirOwnGlyphEverythingElseTheBlank)
{
    // Within the range the glyph is the code less 32: 'A' is 65 and gives 33, '`' is 96 and gives
    // 64. Everything else goes to 66, so glyph 65 is passed over.
    const struct
    {
        char c;
        int glyph;
    } cases[] = {
        {'!', 1},  {'0', 16}, {'9', 25}, {'A', 33},  {'Z', 58},    {'`', 64},        {' ', 66},
        {'a', 66}, {'{', 66}, {'~', 66}, {'\0', 66}, {'\x7F', 66}, {char(0xC4), 66},
    };
    // The code is printed as a number because several of these characters cannot be shown.
    for (const auto& c : cases)
        EXPECT_EQ(GlyphIndex(c.c), c.glyph) << int(uint8_t(c.c));
}

TEST(LoadFont, CapturesEachGlyphFromItsCellAndClearsTheScreen)
{
    ScreenMachine m;
    Game& g = m.g();
    LoadFont(g);
    // These are the edges of the font picture. A row of 320 pixels holds 53 cells of 6, so glyph
    // 53 ends the first row and 54 starts the second, at x 0 and y 8.
    for (const int k : {1, 2, 52, 53, 54, 65, 66}) {
        ASSERT_EQ(g.FontGlyphs.Width(k), 6) << k;
        ASSERT_EQ(g.FontGlyphs.Height(k), 8) << k;
        // The glyph's pixels begin four bytes into its slot; the 48 that follow are 6 by 8.
        const uint8_t* pixels = g.FontGlyphs.Slot(k) + 4;
        for (int i = 0; i < 48; ++i)
            ASSERT_EQ(pixels[i], k) << "glyph " << k << " pixel " << i;
    }
    for (int i = 0; i < 64000; ++i)
        ASSERT_EQ(m.pc.VideoMemory()[i], 0) << i;
}

TEST(LoadFont, StopsOnAShortOrLyingFile)
{
    // Builds an image file with a 7-byte header, low bytes first. The length in the header and the
    // number of data bytes are given separately, so a file can claim more than it holds.
    const auto font = [](uint16_t segment, uint16_t offset, uint16_t length, size_t dataBytes) {
        std::vector<uint8_t> f(7 + dataBytes, 1);
        const uint8_t header[7] = {0xFD,
                                   uint8_t(segment),
                                   uint8_t(segment >> 8),
                                   uint8_t(offset),
                                   uint8_t(offset >> 8),
                                   uint8_t(length),
                                   uint8_t(length >> 8)};
        std::copy(header, header + 7, f.begin());
        return f;
    };
    // The font picture takes 16 rows of 320, or 5120 bytes, and has to load at A000:0000. The
    // cases break one condition each: a header cut off, 5000 bytes where 5120 are claimed, too few
    // pixels for both glyph rows, a shifted offset, two other segments, and more than the 64000
    // bytes of a screen.
    const struct
    {
        std::vector<uint8_t> file;
        const char* message;
    } cases[] = {
        {{0xFD, 0x00, 0xA0}, "Input past end of file: lemfont.fnt"},
        {font(0xA000, 0, 5120, 5000), "Input past end of file: lemfont.fnt"},
        {font(0xA000, 0, 3000, 3000), "Bad file format: lemfont.fnt"},
        {font(0xA000, 640, 5120, 5120), "Bad file format: lemfont.fnt"},
        {font(0xB800, 0, 5120, 5120), "Bad file format: lemfont.fnt"},
        {font(0x0000, 0, 5120, 5120), "Bad file format: lemfont.fnt"},
        {font(0xA000, 0, 65000, 65000), "Bad file format: lemfont.fnt"},
    };
    for (const auto& c : cases) {
        ScreenMachine m;
        m.WriteFile("lemfont.fnt", c.file);
        try {
            LoadFont(m.g());
            ADD_FAILURE() << "no stop for " << c.message;
        } catch (const Fatal& f) {
            EXPECT_EQ(std::string(f.what()), c.message);
        }
    }
    // A full screen of 64000 bytes is the largest accepted image: longer than the font needs is
    // allowed.
    ScreenMachine whole;
    whole.WriteFile("lemfont.fnt", font(0xA000, 0, 64000, 64000));
    EXPECT_NO_THROW(LoadFont(whole.g()));
}

// Runs the title and records the scroll band's row 192 at every retrace, from the first one that shows
// `glyphColour` at x 312 (the first scroll step) until `frames` more have passed.
std::vector<std::vector<uint8_t>> RecordScroll(ScreenMachine& m, int glyphColour, int frames)
{
    std::vector<std::vector<uint8_t>> rows;
    // The watcher is called from the retrace handler while RunTitle is running, so throwing
    // PowerOff here is what ends the title. Frames before the glyph colour appears are skipped,
    // and the frame that shows it is kept as row 0, so the result has `frames` + 1 rows.
    m.watch = [&] {
        const uint8_t* row = m.pc.VideoMemory() + 192 * 320;
        if (rows.empty() && row[312] != glyphColour)
            return;
        rows.emplace_back(row, row + 320);
        if (int(rows.size()) > frames)
            throw PowerOff{0};
    };
    m.Limit(1000);
    EXPECT_THROW((void)RunTitle(m.g()), PowerOff);
    return rows;
}

TEST(RunTitle, ScrollsOnePixelPerFrameAndAGlyphEverySixFrames)
{
    ScreenMachine m;
    m.WriteFile("title.spc", std::string("1\r\n\"A!\"\r\n"));
    const auto rows = RecordScroll(m, 33, 14);
    ASSERT_EQ(rows.size(), 15u);
    // A cast to int makes a failed check print the colour as a number and not as a character.
    const auto at = [&](size_t frame, int x) { return int(rows[frame][size_t(x)]); };
    // The first step: glyph A (colour 33) at 312..317; column 319 of the picture is pulled in behind it.
    EXPECT_EQ(at(0, 311), test::TitleColour);
    EXPECT_EQ(at(0, 317), 33);
    EXPECT_EQ(at(0, 318), test::TitleEdgeColour);
    // Five steps later everything has moved left by five: the glyph covers 307 to 312, with the
    // edge colour behind it.
    EXPECT_EQ(at(5, 307), 33);
    EXPECT_EQ(at(5, 312), 33);
    EXPECT_EQ(at(5, 313), test::TitleEdgeColour);
    // The next glyph (! is glyph 1) enters touching it; after the last character the text starts again.
    EXPECT_EQ(at(6, 306), 33);
    EXPECT_EQ(at(6, 311), 33);
    EXPECT_EQ(at(6, 312), 1);
    EXPECT_EQ(at(6, 317), 1);
    // After twelve steps the first A starts at 300 and ! at 306, and the A that enters at 312 is
    // the text beginning again.
    EXPECT_EQ(at(12, 300), 33);
    EXPECT_EQ(at(12, 306), 1);
    EXPECT_EQ(at(12, 312), 33);
    // Column 319 feeds the scroller and must itself stay unchanged, or later steps would pull in
    // something else.
    for (const auto& row : rows)
        EXPECT_EQ(row[319], test::TitleEdgeColour);
}

TEST(RunTitle, EmptyTextScrollsBlanks)
{
    ScreenMachine m;
    m.WriteFile("title.spc", std::string("0\r\n"));
    const auto rows = RecordScroll(m, 66, 8);
    ASSERT_EQ(rows.size(), 9u);
    // In frame 7 the first blank covers 305 to 310 and the second 311 to 316, so these two pixels
    // are the outer ends of the pair. The blank glyph is drawn in colour 66 here, which makes it
    // visible to the check.
    EXPECT_EQ(rows[7][305], 66);
    EXPECT_EQ(rows[7][316], 66);
}

TEST(RunTitle, EscEndsTheProgramWithinAGlyphAndOtherKeysAreSwallowed)
{
    ScreenMachine m;
    m.Limit(400);
    uint64_t typedAt = 0;
    m.Then(100, [&] {
        m.Type("xq");
        // Esc goes straight to the keyboard because Type gives a scan code only to Enter and
        // Backspace.
        m.pc.Keys().Push(27, scan::Esc);
        typedAt = m.pc.FrameCount();
    });
    EXPECT_EQ(RunTitle(m.g()), Screen::End);
    // One key is taken per glyph of six frames, so x, q and Esc need up to 18 frames, and one more
    // is allowed.
    EXPECT_LE(m.pc.FrameCount() - typedAt, 3u * 6u + 1u); // three keys, one per glyph
    EXPECT_TRUE(m.pc.Keys().Empty());
    for (int i = 0; i < 64000; ++i)
        ASSERT_EQ(m.pc.VideoMemory()[i], 0);
}

TEST(TitleMenuFrame, PointerIsClampedAndDrawnAndRemovedByXor)
{
    ScreenMachine m;
    Game& g = m.g();
    LoadScreenImage(g, "title.ark");
    // The pointer image is the 9 by 12 corner of the title picture.
    CaptureSprite(g, 0, 0, 8, 11, g.PointerSprite, 1);
    LoadScreenImage(g, "hiscrs.ark"); // a plain picture under the pointer
    // The pointer stays within x 1 to 311 and y 1 to 175. At the far corner it covers x 311 to 319
    // and y 175 to 186, so it ends at the screen's right edge and above row 192, where the scroll
    // text runs.
    const struct
    {
        int mouseX, mouseY, x, y;
    } cases[] = {
        {0, 0, 1, 1}, {319, 199, 311, 175}, {150, 100, 150, 100}, {311, 176, 311, 175}, {1, 175, 1, 175}};
    // Set once, before the first frame. Later frames have to take the old pointer off the screen
    // themselves, and because the whole screen is compared each time, a remnant at the previous
    // place would fail the test.
    g.Title.PointerFresh = 1;
    for (const auto& c : cases) {
        m.Mouse(c.mouseX, c.mouseY);
        ASSERT_EQ(TitleMenuFrame(g), Screen::Continue);
        EXPECT_EQ(g.Title.PointerX, c.x);
        EXPECT_EQ(g.Title.PointerY, c.y);
        // Only the pointer differs from the picture, by exclusive-or; colour 0 leaves it unchanged.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool under = x >= c.x && x <= c.x + 8 && y >= c.y && y <= c.y + 11;
                // At the pointer's pixel (1, 0) the image holds 41, and 3 xor 41 gives 42. At (0,
                // 0) it holds 0, so the picture's 3 remains.
                const int expect = under ? test::HighScorePictureColour ^ test::PointerPixel(x - c.x, y - c.y)
                                         : test::HighScorePictureColour;
                ASSERT_EQ(m.Pixel(x, y), expect) << x << "," << y << " pointer at " << c.x << "," << c.y;
            }
    }
}

TEST(TitleMenuFrame, ButtonsActOnlyInsideTheirBoxes)
{
    enum Outcome
    {
        Nothing,
        Play,
        Options,
        HighScores
    };
    // All three boxes span x 121 to 192, and either button works. Play reaches down to y 145,
    // options covers 151 to 162 and high scores starts at 168; the points at 146 and 163 fall in
    // the gaps between them.
    const struct
    {
        int x, y, buttons;
        Outcome outcome;
    } cases[] = {
        {121, 133, 1, Play},       {192, 145, 2, Play},       {120, 140, 1, Nothing}, {193, 140, 1, Nothing},
        {150, 146, 1, Nothing},    {150, 151, 2, Options},    {192, 162, 2, Options}, {150, 163, 2, Nothing},
        {150, 168, 2, HighScores}, {121, 199, 3, HighScores}, {150, 100, 0, Nothing}, {150, 140, 0, Nothing},
    };
    for (const auto& c : cases) {
        ScreenMachine m;
        Game& g = m.g();
        m.Limit(2000);
        g.Title.PointerFresh = 1;
        // Both values are set to something the screens will change: options leaves BrickSet at 1,
        // and reading the table leaves NewEntryRank at 0. That tells which screen really ran, as
        // both return Screen::Title.
        g.BrickSet = 0;
        g.HighScores.NewEntryRank = -1;
        m.Mouse(c.x, c.y, c.buttons); // the options screen and the table are left by the button still held
        const Screen s = TitleMenuFrame(g);
        const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
        switch (c.outcome) {
        case Nothing:
            EXPECT_EQ(s, Screen::Continue) << where;
            EXPECT_EQ(g.BrickSet, 0) << where;
            break;
        case Play:
            EXPECT_EQ(s, Screen::EnterLevel) << where;
            break;
        case Options:
            EXPECT_EQ(s, Screen::Title) << where;
            EXPECT_EQ(g.BrickSet, 1) << where;
            EXPECT_EQ(g.OptionsFromTitle, 0) << where;
            EXPECT_EQ(g.Options.CircleDown, 1) << where; // the options screen ran
            break;
        case HighScores:
            EXPECT_EQ(s, Screen::Title) << where;
            EXPECT_EQ(g.HighScores.NewEntryRank, 0) << where; // the table was read
            EXPECT_EQ(g.BrickSet, 0) << where;
            break;
        }
    }
}

TEST(RunTitle, TheButtonHeldWhenTheTitleHasFadedInSelectsAtOnce)
{
    ScreenMachine m;
    m.Limit(300);
    // The button is down before the title starts and is never released, and the position lies
    // inside the play box. No fresh press is needed.
    m.Mouse(150, 140, 1);
    EXPECT_EQ(RunTitle(m.g()), Screen::EnterLevel);
}

} // namespace
} // namespace blx
