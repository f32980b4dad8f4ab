// The data file formats: numeric text, plain names, colour levels, the level record and the brick
// set cells, the screen image header, the high-score table and the scroll text, each with literal
// expected values.
#include "formats/Colours.h"
#include "formats/FontFile.h"
#include "formats/FormatError.h"
#include "formats/HighScoreTable.h"
#include "formats/LevelRecord.h"
#include "formats/Names.h"
#include "formats/Numbers.h"
#include "formats/ScreenImage.h"
#include "formats/ScrollText.h"
#include "formats/SpriteSheetFile.h"
#include "formats/TextItems.h"
#include "pc/Dos.h"

#include <gtest/gtest.h>

#include <string>

namespace blx {
namespace {

// Holds the data formats to literal values, mostly with tables of cases that name the failing
// entry. Where a writer exists, its output is also fed to the matching reader. Bad input shows in
// different ways: an empty optional for a value or record that does not fit, a FontFault for a
// font file, and a FormatError whose message ends in the file name for the text files. The tests
// share no state, so they can run in any order.
TEST(NumericText, ReadsAsTheGameReadsIt)
{
    const struct
    {
        std::string text;
        // Reading stops at the first character that cannot continue the number, so "12.7q" is read
        // as 12.7 and "1e3" as 1. The result is then rounded with halves going to even: "2.5"
        // gives 2, "3.5" gives 4, ".5" gives 0 and ".51" gives 1.
        double value;
        // False as soon as something is left over, even if a value was read: "7x" gives 7 but is
        // not plain. Blanks on either side are accepted and empty text counts as a plain 0, but a
        // tab is not a blank.
        bool plain;
    } cases[] = {
        {"", 0, true},      {"   ", 0, true},    {"  7", 7, true},     {"007", 7, true},  {"7  ", 7, true},
        {"7x", 7, false},   {" 1 2", 1, false},  {"x1", 0, false},     {"-5", -5, true},  {"+3", 3, true},
        {"- 5", 0, false},  {"-", 0, false},     {".", 0, false},      {".5", 0, true},   {".51", 1, true},
        {"0.5", 0, true},   {"1.5", 2, true},    {"2.5", 2, true},     {"3.5", 4, true},  {"-2.5", -2, true},
        {"-3.5", -4, true}, {"1.4999", 1, true}, {"12.7q", 13, false}, {"1e3", 1, false}, {"\t5", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(NumberValue(c.text), c.value);
        EXPECT_EQ(IsPlainNumber(c.text), c.plain);
    }
}

TEST(NumericText, SixteenBitBoundsAreExact)
{
    EXPECT_EQ(Int16Value(32767), 32767);
    EXPECT_EQ(Int16Value(32768), std::nullopt);
    EXPECT_EQ(Int16Value(-32768), -32768);
    // The negative side reaches one further than the positive, so a check on the absolute value
    // would get one of the two ends wrong.
    EXPECT_EQ(Int16Value(-32769), std::nullopt);

    // The game's text files: the same bounds, after rounding halves to even.
    const struct
    {
        // Rounding comes before the bounds check. "32767.5" goes to the even 32768 and overflows,
        // while "-32768.5" goes to the even -32768 and still fits.
        std::string text;
        std::optional<int> value; // nothing: "Overflow"
    } cases[] = {
        {"32767", 32767},   {"32768", std::nullopt},   {"-32768", -32768},   {"-32769", std::nullopt},
        {"32767.4", 32767}, {"32767.5", std::nullopt}, {"-32768.5", -32768}, {"-32768.6", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextItems in(std::vector<uint8_t>(c.text.begin(), c.text.end()), "n.txt");
        if (c.value) {
            EXPECT_EQ(in.Number(), *c.value);
        } else {
            // Caught by hand because the message is compared as well as the type.
            try {
                in.Number();
                ADD_FAILURE() << "no overflow";
            } catch (const FormatError& e) {
                EXPECT_STREQ(e.what(), "Overflow: n.txt");
            }
        }
    }
}

// How a number is written is pinned with the game's printing (ImagesTests); here it reads back.
TEST(NumericText, WhatIsWrittenReadsBack)
{
    // Zero, both signs and both ends of the 16-bit range.
    for (const int n : {0, 7, -5, 1234, 32767, -32768}) {
        EXPECT_EQ(NumberValue(NumberText(n)), n);
        EXPECT_TRUE(IsPlainNumber(NumberText(n))) << n;
    }
}

TEST(PlainName, OneRuleForTheGameTheFileServicesAndTheTools)
{
    const struct
    {
        // Letters of either case, digits, dots, "~" and "$" pass. Separators, colons, blanks,
        // control bytes and bytes above 0x7E do not, nor do the two directory names, though "..."
        // does. The name with a zero byte needs its explicit length, or the string would end at
        // "a" and pass.
        std::string name;
        bool plain;
    } cases[] = {
        {"bg01.ark", true}, {"BG01.ARK", true},
        {"set1.ark", true}, {"hiscrs.pnt", true},
        {"aaplay", true},   {"x", true},
        {"...", true},      {"a~1.b$", true},
        {"", false},        {".", false},
        {"..", false},      {"a/b", false},
        {"/etc", false},    {"a\\b", false},
        {"c:x", false},     {"a b", false},
        {" a", false},      {"a\tb", false},
        {"a\rb", false},    {std::string("a\0b", 3), false},
        {"a\x7f", false},   {"\xC3\xA9.ark", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainName(c.name), c.plain);
        // The same table is put to both functions, so changing one rule without the other fails
        // here.
        EXPECT_EQ(Dos::IsPlainName(c.name), c.plain);
    }
}

TEST(ColourLevels, WidenAndNarrow)
{
    const struct
    {
        // The expected values equal the level shifted up by two with its top two bits repeated
        // below: 16 gives 64 + 1 = 65, and 63 gives 252 + 3 = 255. Both ends of the range are
        // therefore reached exactly.
        int six, eight;
    } widen[] = {{0, 0}, {1, 4}, {15, 60}, {16, 65}, {31, 125}, {32, 130}, {62, 251}, {63, 255}};
    for (const auto& c : widen) {
        SCOPED_TRACE(c.six);
        EXPECT_EQ(WidenLevel(uint8_t(c.six)), c.eight);
        EXPECT_EQ(NarrowLevel(uint8_t(c.eight)), c.six);
    }
    // The colour table keeps the low 6 bits only.
    EXPECT_EQ(WidenLevel(64), 0);
    // The low 6 bits of 0xFF are 63, which widens to 255.
    EXPECT_EQ(WidenLevel(0xFF), 255);
    const struct
    {
        // These agree with rounding v * 63 / 255 to the nearest level, not with dropping two bits:
        // 3 gives 0.74 and so 1, where a shift would give 0.
        int eight, six;
    } narrow[] = {{1, 0}, {2, 0}, {3, 1}, {126, 31}, {127, 31}, {128, 32}, {253, 63}};
    for (const auto& c : narrow)
        EXPECT_EQ(NarrowLevel(uint8_t(c.eight)), c.six) << c.eight;
    // Widening loses nothing, so a level survives the round trip. The other direction does lose: 1
    // and 2 both narrow to 0.
    for (int v = 0; v <= 63; ++v)
        EXPECT_EQ(NarrowLevel(WidenLevel(uint8_t(v))), v);
}

// A record laid out by hand: brick 1 at 100,50 type 2 breakable, brick 2 at 7,14 type 6 hard,
// brick 50 at 300,190 type 3; count 42, "pic.ark" padded with a zero byte, set 7.
TEST(LevelRecord, FieldsLieWhereTheGameReadsThem)
{
    // A brick takes 8 characters: three for x, three for y, one for type and one for hard. The 49
    // blank bricks are 392 bytes, and brick 50, the count, the name and the set add 8 + 2 + 8 + 1
    // to make 411.
    std::string text(8 * 49, ' ');
    // Replaces 16 characters with 16, so the later fields do not move.
    text.replace(0, 16, "100 5020  7 1461");
    text += "3001903"
            "0";
    text += "42";
    // The explicit length keeps the zero byte that fills the eighth place of the name.
    text += std::string("pic.ark\0", 8);
    text += "7";
    ASSERT_EQ(text.size(), 411u);
    const std::vector<uint8_t> file(text.begin(), text.end());
    const auto l = LevelFromFile(file);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->BrickXField(1), "100");
    EXPECT_EQ(l->BrickYField(1), " 50");
    EXPECT_EQ(l->BrickTypeField(1), "2");
    EXPECT_EQ(l->BrickHardField(1), "0");
    EXPECT_EQ((std::array{l->BrickX(1), l->BrickY(1), l->BrickType(1), l->BrickHard(1)}),
              (std::array{100, 50, 2, 0}));
    EXPECT_EQ((std::array{l->BrickX(2), l->BrickY(2), l->BrickType(2), l->BrickHard(2)}),
              (std::array{7, 14, 6, 1}));
    // Brick 3 was left blank, and blank fields read as 0.
    EXPECT_EQ((std::array{l->BrickX(3), l->BrickY(3), l->BrickType(3), l->BrickHard(3)}),
              (std::array{0, 0, 0, 0}));
    EXPECT_EQ((std::array{l->BrickX(50), l->BrickY(50), l->BrickType(50), l->BrickHard(50)}),
              (std::array{300, 190, 3, 0}));
    EXPECT_EQ(l->Count(), 42);
    // The raw field keeps its padding; BackgroundName drops it.
    EXPECT_EQ(l->Background(), std::string("pic.ark\0", 8));
    EXPECT_EQ(l->BackgroundName(), "pic.ark");
    EXPECT_EQ(l->Set(), 7);
    // Writing the record gives back the same bytes, padding included.
    EXPECT_EQ(LevelFile(*l), file);
}

TEST(LevelRecord, TheFirst411BytesAreTheLevel)
{
    // 400 blanks for the bricks, then the count " 1", the name padded to 8 and the set "1": 411 in
    // all.
    const std::string record = std::string(400, ' ') + " 1bg.ark  1";
    // 410 is one byte short of a record and must be refused, not filled up.
    for (size_t size : {0u, 1u, 410u}) {
        const std::vector<uint8_t> file(record.begin(), record.begin() + std::ptrdiff_t(size));
        EXPECT_FALSE(LevelFromFile(file)) << size;
    }
    // The longest tail is as long as a second record, and still has no effect on the level.
    for (const std::string& tail : {std::string(), std::string("x"), std::string(411, 'y')}) {
        const std::string text = record + tail;
        const auto l = LevelFromFile(std::vector<uint8_t>(text.begin(), text.end()));
        ASSERT_TRUE(l) << text.size();
        EXPECT_EQ(std::string(l->bytes.begin(), l->bytes.end()), record);
        EXPECT_EQ(l->BackgroundName(), "bg.ark");
    }
}

TEST(LevelRecord, BackgroundNameDropsOnlyTrailingBlanksAndZeros)
{
    const struct
    {
        // Blanks and zeros are dropped from the end in any mixture, as in the "bg" case. Those
        // before the last other character stay, so "a b" keeps its inner blank and " x" its
        // leading one.
        std::string field, name;
    } cases[] = {
        {"bg01.ark", "bg01.ark"},
        {"bg.ark  ", "bg.ark"},
        {std::string("bg\0 \0 \0\0", 8), "bg"},
        {std::string("a b\0    ", 8), "a b"},
        {"        ", ""},
        {" x      ", " x"},
    };
    for (const auto& c : cases) {
        LevelRecord l;
        l.Put(NameOffset, c.field);
        EXPECT_EQ(l.BackgroundName(), c.name);
    }
}

TEST(LevelRecord, FieldTextIsRightAlignedAndMustFit)
{
    EXPECT_EQ(FieldText(7, 3), "  7");
    EXPECT_EQ(FieldText(-5, 2), "-5");
    EXPECT_EQ(FieldText(0, 1), "0");
    EXPECT_EQ(FieldText(190, 3), "190");
    // A number too wide for its field gives nothing, since cutting it to "10" or "00" would store
    // a different number.
    EXPECT_EQ(FieldText(100, 2), std::nullopt);
    // The sign takes a column too, so -10 needs three.
    EXPECT_EQ(FieldText(-10, 2), std::nullopt);
}

TEST(BrickSetCells, CellsOfTheSpriteSheet)
{
    const struct
    {
        // Sets 1 to 8 run four to a row in cells 80 wide and 45 high: set 6 lies at (6 - 5) * 80 =
        // 80, 45. Sets 9 and 0 break the pattern and take the last two places of the third row, so
        // one formula does not cover all ten.
        int set, x, y;
    } cells[] = {{1, 0, 0},   {2, 80, 0},   {3, 160, 0},  {4, 240, 0},  {5, 0, 45},
                 {6, 80, 45}, {7, 160, 45}, {8, 240, 45}, {9, 160, 90}, {0, 240, 90}};
    for (const auto& c : cells)
        EXPECT_EQ(SetCell(c.set), (Place{c.x, c.y})) << c.set;
    // Set numbers are single digits; anything outside 0 to 9 has no cell.
    EXPECT_EQ(SetCell(-1), std::nullopt);
    EXPECT_EQ(SetCell(10), std::nullopt);

    // Types count from 1 and this array from 0, hence t - 1 below. Bricks fill two columns, 20
    // apart, in rows of 10.
    const Place bricks[] = {{0, 0}, {20, 0}, {0, 10}, {20, 10}, {0, 20}, {20, 20}};
    for (int t = 1; t <= 6; ++t)
        EXPECT_EQ(BrickInCell(t), bricks[t - 1]) << t;
    // Types 1 and 2 continue below the six bricks at y 30; types 3 to 10 fill the two columns to
    // the right.
    const Place capsules[] = {{0, 30},  {20, 30}, {40, 0},  {60, 0},  {40, 10},
                              {60, 10}, {40, 20}, {60, 20}, {40, 30}, {60, 30}};
    for (int t = 1; t <= 10; ++t)
        EXPECT_EQ(CapsuleInCell(t), capsules[t - 1]) << t;
}

TEST(FontFile, GlyphCellsAndTheFilesThatHoldThem)
{
    EXPECT_EQ(GlyphCell(1), (Place{0, 0}));
    // Cells are 6 wide and 8 high, 53 to a row: the last starts at 52 * 6 = 312, and the next
    // glyph wraps to the second row.
    EXPECT_EQ(GlyphCell(53), (Place{312, 0}));
    EXPECT_EQ(GlyphCell(54), (Place{0, 8}));
    EXPECT_EQ(GlyphCell(66), (Place{72, 8}));

    // 16 pixel rows make two rows of glyphs. A full screen of 64000 bytes is accepted as well.
    const std::vector<uint8_t> rows(16 * 320, 1);
    std::vector<uint8_t> cut = ImageFile(rows);
    cut.pop_back();
    const struct
    {
        std::vector<uint8_t> file;
        // BadFormat is for a header with too small a length or another address. Short is for a
        // good header followed by fewer bytes than it announces, as in the cut file.
        FontFault fault;
    } cases[] = {
        {ImageFile(rows), FontFault::None},
        {ImageFile(std::vector<uint8_t>(64000, 1)), FontFault::None},
        {ImageFile(std::span(rows).first(16 * 320 - 1)), FontFault::BadFormat}, // a row short
        {ImageFile(rows, 0xA000, 320), FontFault::BadFormat},                   // one row down
        {ImageFile(rows, 0xB800), FontFault::BadFormat},
        {cut, FontFault::Short},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CheckFontFile(cases[i].file), cases[i].fault) << i;
}

TEST(ScreenImage, HeaderAndBytes)
{
    // A marker byte, then segment, offset and length with the low byte first, then the data. The
    // length says 3, so the "d" lies beyond the image and must be left out.
    const std::vector<uint8_t> file = {0xFD, 0x34, 0x12, 0x78, 0x56, 0x03, 0x00, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(ReadImageHeader(file), (ImageHeader{0x1234, 0x5678, 3}));
    // A real-mode address: the segment times 16 plus the offset.
    EXPECT_EQ(ReadImageHeader(file)->Start(), 0x12340u + 0x5678u);
    const auto bytes = ImageBytes(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abc");

    // Six bytes, one short of the header.
    EXPECT_FALSE(ReadImageHeader(std::vector<uint8_t>(file.begin(), file.begin() + 6)));
    EXPECT_FALSE(ImageBytes(std::vector<uint8_t>(file.begin(), file.begin() + 9))); // 2 of 3 bytes
    // Seven header bytes and three of data are exactly enough.
    EXPECT_TRUE(ImageBytes(std::vector<uint8_t>(file.begin(), file.begin() + 10)));

    const std::vector<uint8_t> pixels = {1, 2};
    // Without further arguments the image is addressed to segment 0xA000, offset 0.
    EXPECT_EQ(ImageFile(pixels), (std::vector<uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x02, 0x00, 1, 2}));
    EXPECT_EQ(ImageFile(pixels, 0xB800, 0x0102),
              (std::vector<uint8_t>{0xFD, 0x00, 0xB8, 0x02, 0x01, 0x02, 0x00, 1, 2}));
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The one writer of "hiscrs.pnt" serves the game and the data builder: whatever it writes, the
// game's reader reads back as written, however the names run.
TEST(HighScoreTable, WhatTheWriterWritesReadsBackAsWritten)
{
    HighScoreTable table;
    // Names that a comma-separated text format could easily spoil: empty, with a comma or a quote
    // inside, and with blanks at either end.
    const std::string names[] = {"ACE", "", "A,B", " LEAD", "A\"B", "ZZZZZZZZZ", "TRAIL ", "X", "Y", "Z"};
    // The scores take in both ends of the 16-bit range, 32767 in the first row and -32768 in the
    // last.
    for (int i = 0; i < HighScoreRows; ++i)
        table[size_t(i)] = {int16_t(i + 1), names[i], int16_t(i == 9 ? -32768 : 32767 - i)};
    const std::string file = HighScoreTableFile(table);
    EXPECT_EQ(file.substr(0, 19), " 1 \r\nACE\r\n 32767 \r\n");
    // A comma or a leading blank makes the writer put the name in quotes; "ACE" above stands bare.
    EXPECT_NE(file.find("\r\n\"A,B\"\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\n\" LEAD\"\r\n"), std::string::npos);
    const HighScoreTable back = ReadHighScoreTable(Bytes(file), "hiscrs.pnt");
    for (int i = 0; i < HighScoreRows; ++i)
        EXPECT_EQ(back[size_t(i)], table[size_t(i)]) << i;
    // Writing what was read gives the same bytes again, so repeated saving does not change the
    // file.
    EXPECT_EQ(HighScoreTableFile(back), file);

    try {
        // The cut takes away the last score, so the reader runs out in the middle of row ten.
        ReadHighScoreTable(Bytes(file.substr(0, file.size() - 9)), "hiscrs.pnt");
        ADD_FAILURE() << "a table of nine rows and a half was read";
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "Input past end of file: hiscrs.pnt");
    }
}

TEST(ScrollText, ItemsJoinAndATooLongTextStopsBeforeTheEndOfTheFile)
{
    // Items are joined with nothing between them: the blank ending "world " and the two of the
    // last item make three.
    EXPECT_EQ(ReadScrollText(Bytes(ScrollTextFile({"HELLO ", "world ", "  "})), "title.spc"),
              "HELLO world   ");
    EXPECT_EQ(ScrollTextFile({"A "}), "1\r\n\"A \"\r\n");
    // Items are stored between quotes, so the writer refuses one that contains a quote, and
    // control characters such as a tab as well.
    EXPECT_THROW(ScrollTextFile({"say \"hi\""}), FormatError);
    EXPECT_THROW(ScrollTextFile({"tab\there"}), FormatError);

    // Three items are announced and only two are there, but the second already joins past the limit.
    const std::string item(ScrollTextLimit / 2 + 1, 'x');
    const struct
    {
        // The count obeys the 16-bit bounds too: 40000 is reported as an overflow before the lack
        // of items is noticed.
        std::string file;
        const char* stop;
    } cases[] = {
        {"3\r\n\"" + item + "\"\r\n\"" + item + "\"\r\n", "String too long: title.spc"},
        {"3\r\n\"a\"\r\n\"b\"\r\n", "Input past end of file: title.spc"},
        {"40000\r\n", "Overflow: title.spc"},
    };
    for (const auto& c : cases) {
        try {
            ReadScrollText(Bytes(c.file), "title.spc");
            ADD_FAILURE() << c.stop;
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), c.stop);
        }
    }
}

} // namespace
} // namespace blx
