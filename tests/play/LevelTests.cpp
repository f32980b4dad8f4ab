// Level files and the board: the field rules of the record, the refusal of files that cannot be
// played, the cell a brick set is cut from, the board with its saved backgrounds, and the password box.
#include "PlayKit.h"

#include <filesystem>

namespace blx {
namespace {

using test::BrickEntry;
using test::LevelRecordText;
using test::PlayMachine;

// The record with brick 1's x field replaced by `text`.
std::string WithBrick1X(const std::string& text)
{
    // Three characters in, three out: a text of another length would shift every later field of
    // the record, so callers pass exactly three.
    std::string r = LevelRecordText({{100, 50}}, 1);
    r.replace(0, 3, text);
    return r;
}

TEST(ReadLevelFile, ReadsNumericFieldsAsFarAsTheyAreANumber)
{
    // Reading stops at the first character that cannot continue the number, so "1x2" gives 1 and
    // "x12" gives 0; an exponent is not read either, so "9e1" gives 9. Fractions round to the
    // nearest whole number and halves go to the even one: 2.5 gives 2, but 3.5 gives 4 and 1.5
    // gives 2.
    const struct
    {
        const char* field;
        int value;
    } cases[] = {
        {"  7", 7}, {"007", 7},  {"7  ", 7},    {"   ", 0},   {"2.5", 2}, {"3.5", 4}, {"1.5", 2},
        {"0.4", 0}, {"+12", 12}, {" 12", 12},   {"-0 ", 0},   {"1x2", 1}, {"x12", 0}, {"12x", 12},
        {"1 2", 1}, {".5 ", 0},  {"\0\0\0", 0}, {"300", 300}, {"9e1", 9}, {" - ", 0},
    };
    for (const auto& c : cases) {
        PlayMachine m;
        // The length 3 is passed because one field is all zero bytes; a string built from the bare
        // pointer would end at the first of them and shorten the record.
        m.WriteFile("L001.LEV", WithBrick1X(std::string(c.field, 3)));
        m.g().LevelFileName = "L001.LEV";
        ReadLevelFile(m.g());
        EXPECT_EQ(m.g().BrickX[1], c.value) << "field \"" << std::string(c.field, 3) << "\"";
        // The raw three characters are kept beside the number, blanks and zero bytes included.
        EXPECT_EQ(m.g().BrickXField[1], std::string(c.field, 3));
    }
}

TEST(ReadLevelFile, TakesEveryFieldOfTheRecord)
{
    PlayMachine m;
    std::vector<BrickEntry> bricks;
    // The remainders keep each brick drawable, with x in 0..300, y in 0..190 and type in 1..6,
    // while neighbouring bricks differ, so a field read from the wrong place shows up. Brick 6,
    // for example, gets x 36, y 24, type 1 and hard 0.
    for (int i = 1; i <= LevelBricks; ++i)
        bricks.push_back({(i * 6) % 301, (i * 4) % 191, 1 + i % 6, i % 3});
    std::string record = LevelRecordText(bricks, 42, "pic.ark", 7) + "trailing bytes are not read";
    m.WriteFile("L001.LEV", record);
    Game& g = m.g();
    g.LevelFileName = "L001.LEV";
    ReadLevelFile(g);
    for (int i = 1; i <= LevelBricks; ++i) {
        EXPECT_EQ(g.BrickX[i], (i * 6) % 301) << i;
        EXPECT_EQ(g.BrickY[i], (i * 4) % 191) << i;
        EXPECT_EQ(g.BrickType[i], 1 + i % 6) << i;
        EXPECT_EQ(g.BrickHard[i], i % 3) << i;
    }
    EXPECT_EQ(g.BricksToClear, 42);
    EXPECT_EQ(g.BackgroundFileName, "pic.ark");
    EXPECT_EQ(g.BackgroundFileNameField, "pic.ark ");
    EXPECT_EQ(g.BrickSet, 7);
}

TEST(ReadLevelFile, DropsTrailingBlanksAndZeroBytesOfTheBackgroundName)
{
    // The explicit length 8 keeps the zero bytes in the string. The last name fills all eight
    // characters, so it has no end mark and must come back whole.
    for (const std::string& field : {std::string("bg.ark\0\0", 8), std::string("bg.ark  "),
                                     std::string("bg.ark \0", 8), std::string("bg01.ark")}) {
        PlayMachine m;
        std::string r = LevelRecordText({{100, 50}}, 1);
        // The name field takes bytes 402 to 409; replacing eight by eight leaves what follows in
        // place.
        r.replace(402, 8, field);
        m.WriteFile("L001.LEV", r);
        m.g().LevelFileName = "L001.LEV";
        ReadLevelFile(m.g());
        EXPECT_EQ(m.g().BackgroundFileName, field == "bg01.ark" ? "bg01.ark" : "bg.ark");
    }
}

// Blanks inside a name and control bytes are no part of a DOS name either.
TEST(ReadLevelFile, RefusesABackgroundNameWithAPath)
{
    for (const std::string name :
         {"../x.ark", "a/b.ark", "c:bg.ark", "\\bg.ark", "..", "", "a b.ark", "bg\r.ark"}) {
        PlayMachine m;
        m.WriteFile("L001.LEV", LevelRecordText({{100, 50}}, 1, name));
        m.g().LevelFileName = "L001.LEV";
        try {
            ReadLevelFile(m.g());
            ADD_FAILURE() << "accepted \"" << name << "\"";
        } catch (const Fatal& f) {
            EXPECT_NE(std::string(f.what()).find("Bad file name: L001.LEV"), std::string::npos) << f.what();
        }
    }
}

TEST(ReadLevelFile, AMissingOrShortFileStopsWithFileNotFoundAndCreatesNothing)
{
    // Size 0 means that no file is written at all. 410 bytes end right after the background name
    // field, so even a record that lacks only its tail must be refused, with the same message as a
    // missing file.
    for (const size_t size : {size_t(0), size_t(1), size_t(410)}) {
        PlayMachine m;
        if (size > 0)
            m.WriteFile("L007.LEV", LevelRecordText({{100, 50}}, 1).substr(0, size));
        // The entry count before and after shows that a failed read leaves no new file behind,
        // under this name or another. The empty braces stand for the end iterator.
        const auto before = std::distance(std::filesystem::directory_iterator(m.dir), {});
        m.g().LevelFileName = "L007.LEV";
        try {
            ReadLevelFile(m.g());
            ADD_FAILURE() << "read a file of " << size << " bytes";
        } catch (const Fatal& f) {
            EXPECT_STREQ(f.what(), "File not found: L007.LEV");
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.dir), {}), before);
        EXPECT_EQ(std::filesystem::exists(m.dir / "L007.LEV"), size > 0);
    }
}

TEST(ReadLevelFile, ABrickThatCannotBeDrawnStopsWithIllegalFunctionCall)
{
    // A brick is 20 by 10 pixels, so at (300, 190) it just fits: its last column is 319 and its
    // last row 199. One step further, x 301 would need column 320. Types run from 1 to 6, one for
    // each brick sprite.
    const struct
    {
        BrickEntry brick;
        bool fine;
    } cases[] = {
        {{300, 190, 6, 0}, true},  {{0, 0, 1, 0}, true},     {{301, 50, 1, 0}, false},
        {{100, 191, 1, 0}, false}, {{-1, 50, 1, 0}, false},  {{100, -5, 1, 0}, false},
        {{100, 50, 0, 0}, false},  {{100, 50, 7, 0}, false},
    };
    for (const auto& c : cases) {
        PlayMachine m;
        // The brick under test comes third, after two good ones, so the message has to name the
        // right brick and not just the first.
        m.WriteFile("L003.LEV", LevelRecordText({{100, 50}, {120, 50}, c.brick}, 3));
        m.g().LevelFileName = "L003.LEV";
        if (c.fine) {
            EXPECT_NO_THROW(ReadLevelFile(m.g()));
            continue;
        }
        try {
            ReadLevelFile(m.g());
            ADD_FAILURE() << "accepted a brick at " << c.brick.x << "," << c.brick.y << " of type "
                          << c.brick.type;
        } catch (const Fatal& f) {
            // Searching backwards from position 0 makes this a test of how the message starts. The
            // blank after the 3 keeps "brick 30" from matching.
            EXPECT_EQ(std::string(f.what()).rfind("Illegal function call: L003.LEV, brick 3 ", 0), 0u)
                << f.what();
        }
    }
}

TEST(ReadLevelFile, ABlankTypeIsRefusedToo)
{
    PlayMachine m;
    std::string r = LevelRecordText({{100, 50}}, 1);
    // Byte 6 is brick 1's type, after three characters each of x and y. A blank field reads as 0,
    // which is below the lowest type.
    r[6] = ' ';
    m.WriteFile("L001.LEV", r);
    m.g().LevelFileName = "L001.LEV";
    EXPECT_THROW(ReadLevelFile(m.g()), Fatal);
}

TEST(CutLevelSprites, CutsFromTheCellOfTheBrickSet)
{
    const struct
    {
        int set, kept;
    } cases[] = {{1, 1}, {4, 4}, {5, 5}, {8, 8}, {9, 9}, {0, 0}, {12, 3}, {-1, 3}};
    for (const auto& c : cases) {
        PlayMachine m;
        Game& g = m.g();
        SetGraphicsMode(g);
        // Set 3 is cut first so that a set without a cell can be told apart: after 12 or -1 the
        // sprites must still show the colours of set 3.
        g.BrickSet = 3;
        CutLevelSprites(g);
        g.BrickSet = Int(c.set);
        CutLevelSprites(g);
        const int s = c.kept;
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(g.BrickSprites.Width(k), 20);
            // Pixels start at byte 4 of a slot, after the width and height, so index 4 is the
            // sprite's top left pixel.
            EXPECT_EQ(g.BrickSprites.Slot(k)[4], test::BrickColour(k, s))
                << "set " << c.set << " brick " << k;
        }
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(g.CapsuleSprites.Slot(k)[4], test::CapsuleColour(k, s))
                << "set " << c.set << " capsule " << k;
        EXPECT_EQ(g.ObjectSprites.Slot(1)[4], test::BallColour(s));
        EXPECT_EQ(g.ObjectSprites.Width(2), 40);
        EXPECT_EQ(g.ObjectSprites.Slot(2)[4], test::PaddleColour(s));
        EXPECT_EQ(g.IconSprites.Width(1), 14);
        // The icons have the same colours in every set, unlike the bricks, capsules, ball and
        // paddle. Slot 1 is the bonus ball, so token n sits in slot n + 1.
        EXPECT_EQ(g.IconSprites.Slot(1)[4], test::BonusBallColour);
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(g.IconSprites.Slot(k)[4], test::TokenColour(k - 1));
        EXPECT_EQ(g.PasswordBox.Width(1), 84);
        EXPECT_EQ(g.PasswordBox.Height(1), 29);
    }
}

TEST(DrawBoard, DrawsTheStandingBricksOverSavedBackgroundsAndTheLives)
{
    // Bricks 1 and 2 overlap in columns 110 to 119 and rows 55 to 59. Saving and drawing must
    // therefore alternate brick by brick: if all backgrounds were saved first, brick 2 would hold
    // the bare picture there.
    PlayMachine m({{100, 50, 2, 0}, {110, 55, 5, 1}, {150, 80, 3, 0}});
    m.Start();
    Game& g = m.g();
    EXPECT_EQ(g.BallOffset[1], 19);
    EXPECT_EQ(m.Pixel(100, 50), test::BrickColour(2, 1));
    EXPECT_EQ(m.Pixel(129, 64), test::BrickColour(5, 1)); // drawn over brick 1
    EXPECT_EQ(m.Pixel(150, 80), test::BrickColour(3, 1));
    // Brick 2 saved the part of brick 1 it covers as its background.
    EXPECT_EQ(g.BrickBackgrounds.Slot(2)[4], test::BrickColour(2, 1));
    EXPECT_EQ(g.BrickBackgrounds.Slot(1)[4], test::BackgroundColour(100, 50));
    // The places are 10 pixels apart from x 220: three lives fill 220, 230 and 240, and the places
    // from 250 to 310 stay background.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(m.Pixel(220 + 10 * (k - 1), 100),
                  k <= 3 ? test::BallColour(1) : test::BackgroundColour(220 + 10 * (k - 1), 100))
            << "life place " << k;

    // Drawn again (after the options screen): a gone brick is neither saved nor drawn.
    g.BrickGone[3] = 1;
    // A value other than 19, so that the check below shows DrawBoard itself setting the offset
    // back.
    g.BallOffset[1] = 30;
    ASSERT_EQ(DrawBoard(g), Screen::Continue);
    EXPECT_EQ(m.Pixel(150, 80), test::BackgroundColour(150, 80));
    EXPECT_EQ(g.BallOffset[1], 19);
}

TEST(DrawBoard, SavesTheFloorPlaceOnlyWhileTheFloorIsOn)
{
    PlayMachine m;
    m.Start();
    Game& g = m.g();
    // Width 0 marks a slot into which nothing has been saved.
    EXPECT_EQ(g.FloorBackground.Width(1), 0);
    g.FloorOn = 1;
    ASSERT_EQ(DrawBoard(g), Screen::Continue);
    EXPECT_EQ(g.FloorBackground.Width(1), 180);
    EXPECT_EQ(g.FloorBackground.Slot(1)[4], test::BackgroundColour(21, 190));
}

TEST(ShowLevelPassword, ShowsTheBoxOnTenthLevelsUntilTheLeftButtonAlone)
{
    PlayMachine m;
    m.SetLevel(10, {{100, 50}});
    std::vector<int> seen;
    int textPixels = 0;
    // At each frame: note the box's corner pixel, then press the right button, both, and at last the left.
    m.host.onRetrace = [&](Pc& pc, uint64_t) {
        if (m.g().Level != 10 || m.g().ShownPassword.empty())
            return;
        seen.push_back(pc.VideoMemory()[78 * 320 + 71]);
        // Counted once, on the first frame with the box. The scan covers x 76 to 143, wider than
        // the seven letter cells at 80 to 135, so stray pixels beside the text would raise the
        // count above 7 * 64 = 448.
        if (seen.size() == 1)
            for (int y = 88; y < 96; ++y)
                for (int x = 76; x < 144; ++x)
                    textPixels += pc.VideoMemory()[y * 320 + x] != test::PasswordBoxColour;
        pc.Mouse().SetButtons(seen.size() < 5 ? 2 : seen.size() < 10 ? 3 : 1);
    };
    m.Start(10);
    EXPECT_EQ(m.g().ShownPassword, "PEBBLES");
    // The left button comes alone only from the tenth noted frame, so a box that closed on the
    // right button or on both would leave fewer entries.
    ASSERT_GE(seen.size(), 10u);
    EXPECT_EQ(seen.back(), test::PasswordBoxColour); // the box stood until the left button
    EXPECT_EQ(textPixels, 7 * 64); // with the seven letters in the cells from row 12, column 11
    EXPECT_EQ(m.g().MouseButtons, 1);
    EXPECT_EQ(m.Pixel(71, 78), test::BackgroundColour(71, 78)); // and is gone
}

TEST(ShowLevelPassword, ShowsNothingOnOtherLevels)
{
    PlayMachine m;
    for (const int level : {1, 9, 11, 99, 101}) {
        m.g().Level = Int(level);
        // Entry 1 belongs to level 10. It is filled so that a wrong match would show: 11 / 10 is
        // also 1 in whole numbers, so the level must be tested for being a multiple of ten.
        m.g().LevelPassword[1] = "PEBBLES";
        ShowLevelPassword(m.g());
        EXPECT_EQ(m.g().ShownPassword, "") << level;
    }
    m.g().LevelPassword[10] = "PANCAKES";
    m.g().Level = 100;
    // The left button is down before the call, so the wait can end without a retrace hook. As
    // Start is not called here, the graphics mode and the mouse are set up by hand first.
    m.Mouse(0, 0, 1);
    SetGraphicsMode(m.g());
    ASSERT_GT(DetectMouse(m.g()), 0);
    InitMouse(m.g());
    ShowLevelPassword(m.g());
    EXPECT_EQ(m.g().ShownPassword, "PANCAKES");
}

TEST(LevelFileName, IsLThreeDigitsAndLev)
{
    EXPECT_EQ(LevelFileNameFor(1), "L001.LEV");
    EXPECT_EQ(LevelFileNameFor(7), "L007.LEV");
    EXPECT_EQ(LevelFileNameFor(9), "L009.LEV");
    EXPECT_EQ(LevelFileNameFor(10), "L010.LEV");
    EXPECT_EQ(LevelFileNameFor(42), "L042.LEV");
    EXPECT_EQ(LevelFileNameFor(100), "L100.LEV");
}

} // namespace
} // namespace blx
