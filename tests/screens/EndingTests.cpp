// The screens that close a game or the program: game over, the ending, the exit text, and the wait
// for the player they share with the high-score table.
#include "ScreenKit.h"

namespace blx {
namespace {

using test::ScreenMachine;

TEST(WaitForPlayer, AnyKeyOrAnyButtonEndsIt)
{
    const struct
    {
        bool key;
        int buttons;
        bool byKey;
    } cases[] = {{true, 0, true}, {false, 1, false}, {false, 2, false}, {false, 4, false}, {false, 3, false}};
    for (const auto& c : cases) {
        ScreenMachine m;
        m.Limit(100);
        m.Then(10, [&] {
            if (c.key)
                m.Type("q");
            m.Mouse(0, 0, c.buttons);
        });
        EXPECT_EQ(WaitForPlayer(m.g()), c.byKey) << c.buttons;
        EXPECT_GE(m.pc.FrameCount(), 10u);
    }
    // Handed over at one retrace, a key and a button are met by whichever read comes first after it;
    // both there when the wait begins, the key is read first.
    ScreenMachine both;
    both.Type("q");
    both.Mouse(0, 0, 1);
    EXPECT_TRUE(WaitForPlayer(both.g()));
}

TEST(ShowExitText, PrintsTheSixteenLinesInTextMode)
{
    const std::string stars = "  " + std::string(72, '*');
    // The box is drawn with single code page 437 bytes. Its edge is 17 long to match " C R E D I T
    // S : ", and a box row adds up to 6 + 23 + 19 + 22 + 4 = 74 columns, the width of the star
    // rows.
    const std::string blanks23(23, ' '), blanks22(22, ' '), edge(17, '\xC4');
    const std::vector<std::string> expected = {
        "",
        stars,
        "  ****" + blanks23 + "\xDA" + edge + "\xBF" + blanks22 + "****",
        "  ****" + blanks23 + "\xB3 C R E D I T S : \xB3" + blanks22 + "****",
        "  ****" + blanks23 + "\xC0" + edge + "\xD9" + blanks22 + "****",
        "  **** THE BLX TEAM............................................Coding ****",
        "  **** THE BLX TEAM...........................................Graphix ****",
        "  **** THE BLX TEAM.................................Levelconstruction ****",
        "  **** THE BLX TEAM.................................additional Coding ****",
        stars,
        "",
        "  Thanks for Playing...",
        "  Your Score today was: 1200 !",
        "  Have a nice Day...",
        "",
        "",
    };
    ScreenMachine m;
    m.g().Score = 1200;
    EXPECT_EQ(ShowExitText(m.g()), Screen::End);
    EXPECT_EQ(m.pc.VideoMode(), 3);
    // Screen rows count from 1 and the vector from 0, so row 13, the score line, is expected[12].
    for (int row = 1; row <= 16; ++row)
        EXPECT_EQ(m.TextRow(row), expected[size_t(row - 1)]) << "line " << row;
    for (const int row : {2, 3, 4, 5, 6, 9, 10})
        EXPECT_EQ(m.TextRow(row).size(), 74u) << "line " << row;
    EXPECT_EQ(m.pc.Text().Row(), 16); // after the last line break
}

TEST(ShowExitText, TheScoreIsPrintedInTheNumberFormat)
{
    // A score of 0 or more is printed with a blank in front, and a minus sign takes the place of
    // that blank: "was: 0" but "was:-5".
    const struct
    {
        int score;
        const char* line;
    } cases[] = {{0, "  Your Score today was: 0 !"},
                 {-5, "  Your Score today was:-5 !"},
                 {24000, "  Your Score today was: 24000 !"}};
    for (const auto& c : cases) {
        ScreenMachine m;
        m.g().Score = Int(c.score);
        (void)ShowExitText(m.g());
        EXPECT_EQ(m.TextRow(13), c.line);
    }
}

TEST(ShowGameOver, ShowsThePictureThenTheTableAndStartsANewGame)
{
    ScreenMachine m;
    m.Limit(2000);
    Game& g = m.g();
    g.Score = 4500;
    bool pictureShown = false;
    // The picture is gone by the time the call returns, so the flag latches once the pixel has had
    // its colour.
    m.watch = [&] { pictureShown = pictureShown || m.Pixel(10, 10) == test::OverColour; };
    m.Type("x"); // leaves the picture
    // The name is held back until frame 200 so that it reaches the table and not the picture. The
    // return ends the name, which is stored in capitals, and the space leaves the table.
    m.Then(200, [&] { m.Type("ned\r "); });
    EXPECT_EQ(ShowGameOver(g), Screen::NewGame);
    EXPECT_TRUE(pictureShown);
    EXPECT_EQ(g.PaletteFileName, "pal.hok");
    EXPECT_NE(m.File("hiscrs.pnt").find("NED\r\n 4500 "), std::string::npos);
}

TEST(ShowEnding, ShowsThePictureThenTheTableAndLeavesThePlayPaletteLoaded)
{
    ScreenMachine m;
    m.Limit(2000);
    Game& g = m.g();
    bool pictureShown = false;
    m.watch = [&] { pictureShown = pictureShown || m.Pixel(10, 10) == test::EndColour; };
    m.Mouse(0, 0, 1); // a button still held leaves both screens at once
    const uint64_t start = m.pc.FrameCount();
    ShowEnding(g);
    EXPECT_TRUE(pictureShown);
    EXPECT_EQ(g.PaletteFileName, "pal.hok");
    EXPECT_EQ(g.HighScores.NewEntryRank, 0); // the table was read
    // Two fades in from white (17 frames each) and two fades out (63 each), no waiting.
    EXPECT_LT(m.pc.FrameCount() - start, 2u * (17 + 63) + 10);
}

} // namespace
} // namespace blx
