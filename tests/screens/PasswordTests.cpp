// The password field: level passwords, the two codes, and what stays shown.
#include "ScreenKit.h"

namespace blx {
namespace {

using test::ScreenMachine;

// The options screen as it stands when the ball reaches the middle target.
void AtTheMiddleTarget(ScreenMachine& m)
{
    Game& g = m.g();
    g.BrickSet = 1;
    CutLevelSprites(g);
    LoadScreenImage(g, "options.ark");
    // The ball's place matters to one check only: the pixel (152, 114) read while the field is
    // being typed lies two right and two down from here, inside the ball.
    g.Options.OptBallX = 150;
    g.Options.OptBallY = 112;
    SetTextColour(g, 20);
}

TEST(EnterPassword, LevelPasswordsStartTheirLevelKeepingScoreAndLives)
{
    const struct
    {
        const char* typed;
        int level; // 0: no level password
        const char* shown;
    } cases[] = {
        {"PEBBLES\r", 10, "PEBBLES"},
        {"tulip\r", 20, "TULIP"},
        {"WaLnUt\r", 30, "WALNUT"},
        {"  mint\r", 40, "MINT"},
        {"orchid  \r", 50, "ORCHID"},
        {"\"banana\"\r", 60, "BANANA"},
        {"MEADOWS\r", 70, "MEADOWS"},
        {"hail\r", 80, "HAIL"},
        {"volcanos\r", 90, "VOLCANOS"},
        {"pancakes\r", 100, "PANCAKES"},
        {"PANCAKESXYZ\r", 100, "PANCAKES"},
        {"VOLCANOSS\r", 90, "VOLCANOS"},
        {"MINTX\r", 0, "MINTX"},
        {"PEBBLE\r", 0, "PEBBLE"},
        {"\r", 0, ""},
        {"p,ebbles\rxx\r", 0, "XX"},
        {"mint y\r", 0, "MINT Y"},
    };
    // Entries are compared in capitals and cut at eight characters, so PANCAKESXYZ still opens
    // level 100, while MINTX has only five and keeps its X. The entry with a comma is dropped and
    // the next line, xx, is taken in its place.
    for (const auto& c : cases) {
        ScreenMachine m;
        Game& g = m.g();
        m.Limit(1000);
        AtTheMiddleTarget(m);
        g.Score = 1234;
        g.Lives = 2;
        // 57 is no password's level, so an entry that wrongly changed the level would show.
        g.Level = 57;
        g.OptionsFromTitle = 1;
        m.Type(c.typed);
        const Screen s = EnterPassword(g);
        EXPECT_EQ(g.PasswordText, c.shown) << c.typed;
        EXPECT_EQ(s, c.level ? Screen::StartLevel : Screen::Continue) << c.typed;
        EXPECT_EQ(g.Level, c.level ? c.level : 57) << c.typed;
        EXPECT_EQ(g.OptionsFromTitle, c.level ? 0 : 1) << c.typed;
        EXPECT_EQ(g.Score, 1234);
        EXPECT_EQ(g.Lives, 2);
        EXPECT_EQ(g.PlayMode, 0);
    }
}

TEST(EnterPassword, TheCodesSwitchThePlayModes)
{
    const struct
    {
        const char* typed;
        Int before, after;
    } cases[] = {
        {"quixotic\r", 0, 1}, {"QUIXOTIC\r", 1, 0}, {"QUIXOTIC\r", 2, 0}, {"zap\r", 0, 2},
        {"ZAP\r", 1, 2},      {"ZAP\r", 2, 0},      {"zapp\r", 0, 0},     {"quixoticx\r", 0, 1},
    };
    // Each code sets its own mode from the other two and returns to 0 from its own: quixotic gives
    // 0 to 1 but 2 to 0, zap gives 1 to 2 and 2 to 0. The cut at eight characters lets quixoticx
    // pass, while zapp is a different word.
    for (const auto& c : cases) {
        ScreenMachine m;
        Game& g = m.g();
        m.Limit(1000);
        AtTheMiddleTarget(m);
        g.PlayMode = c.before;
        m.Type(c.typed);
        EXPECT_EQ(EnterPassword(g), Screen::Continue) << c.typed;
        EXPECT_EQ(g.PlayMode, c.after) << c.typed << " from " << c.before;
    }
}

TEST(EnterPassword, TheEntryIsTypedInTheFieldAndThePictureDrawnAgain)
{
    ScreenMachine m;
    Game& g = m.g();
    m.Limit(1000);
    AtTheMiddleTarget(m);
    MoveTextCursor(g, 13, 17);
    PrintText(g, g.PasswordText);
    FillBox(g, 0, 0, 10, 10, 99); // something drawn over the picture
    std::string field;
    int ball = 0;
    // The steps run inside EnterPassword, at the retraces it waits for. The second counts its five
    // retraces from the moment the first one ran, so the letters typed here have time to be
    // echoed.
    m.Then(5, [&] {
        field = m.TextAt(13, 17, 8);
        ball = m.Pixel(152, 114);
        m.Type("ab");
    });
    m.Then(5, [&] {
        EXPECT_EQ(m.TextAt(13, 17, 8), "ab      ");
        EXPECT_EQ(m.TextColourAt(13, 17), 20);
        m.Type("\r");
    });
    EXPECT_EQ(EnterPassword(g), Screen::Continue);
    EXPECT_EQ(field, "        "); // the field is cleared for the entry
    EXPECT_EQ(ball, test::BallColour(1));
    EXPECT_EQ(g.PasswordText, "AB");
    EXPECT_EQ(m.Pixel(5, 5), 6);
    EXPECT_EQ(m.Pixel(150, 40), test::OptionsPictureColour); // the still picture comes back too
    // Text cells are 8 by 8 pixels and counted from 1, so row 13, column 17 starts at (128, 96).
    EXPECT_EQ(m.Pixel(8 * 16, 8 * 12), 6);                   // the typed line is gone with it
}

TEST(RunOptions, APasswordTypedOnTheScreenHandsOverToItsLevel)
{
    ScreenMachine m;
    Game& g = m.g();
    m.Limit(1000);
    g.BrickSet = 1;
    CutLevelSprites(g);
    g.OptionsFromTitle = 1;
    m.Type("volcanos\r");
    m.Mouse(150, 100, 0);
    // The password is already waiting in the keyboard buffer; the button is held back until the
    // ball has come down to 157.
    m.ThenWhen([&] { return g.Options.OptBallY == 157; }, [&] { m.Mouse(150, 100, 1); });
    EXPECT_EQ(RunOptions(g), Screen::StartLevel);
    EXPECT_EQ(g.Level, 90);
}

} // namespace
} // namespace blx
