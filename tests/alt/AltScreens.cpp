// The screens in blxalt: 51 stars in layers of 17, "ZAP" as a plain entry, and the button word
// passed on whole to the title menu and the level password box.
#include "AltGame.h"
#include "display/Images.h"
#include "display/Palette.h"
#include "play/Level.h"

namespace blx {
namespace {

using test::AltGame;

TEST_F(AltGame, FiftyOneStarsInThreeLayersOfSeventeen)
{
    InitStars(g);
    for (int i = 1; i <= 51; ++i) {
        // Integer division groups the stars from 1: star 17 gives 16 / 17 + 1 = 1, star 18 gives 2
        // and star 51 gives 50 / 17 + 1 = 3. Layers start at 1, so entry 0 of Colours is only a
        // filler.
        const Int layer = Int((i - 1) / 17 + 1);
        EXPECT_EQ(g.Options.StarSpeed[i], layer) << "star " << i;
        constexpr Int Colours[] = {0, 16, 30, 50};
        EXPECT_EQ(g.Options.StarColour[i], Colours[layer]) << "star " << i;
        EXPECT_GE(g.Options.StarY[i], 110) << "star " << i;
        EXPECT_LE(g.Options.StarY[i], 170) << "star " << i;
    }
}

TEST_F(AltGame, StarsSharingAPixelLeaveNoTrace)
{
    // None of the star colours 16, 30 and 50 equals 6, so a pixel that differs from it is a star.
    constexpr int Background = 6;
    FillBox(g, 0, 0, 319, 199, Background);
    InitStars(g);
    const auto before = g.Options.StarY;
    // Star 1 (speed 1) and star 51 (speed 3) meet at 100, 150; only the first is drawn there.
    g.Options.StarX[1] = g.Options.StarX[51] = 100;
    // A frame moves a star up by its speed before drawing it: 151 - 1 and 153 - 3 both give 150.
    g.Options.StarY[1] = 151;
    g.Options.StarY[51] = 153;
    int shown = -1, lit = 0;
    // Replaces the fixture's hook. Each retrace overwrites both results, so the last one inside
    // the wait counts.
    m.host.onRetrace = [&](Pc& pc, uint64_t) {
        shown = pc.VideoMemory()[150 * 320 + 100];
        lit = 0;
        for (int p = 0; p < 320 * 200; ++p)
            lit += pc.VideoMemory()[p] != Background;
    };
    g.Alt.DelayCount = 8000; // a wait of more than a frame: a retrace falls into it
    StarsFrame(g);
    EXPECT_EQ(shown, 16) << "star 1's colour";
    // The lower bound leaves room for other stars that happen to share a pixel.
    EXPECT_GT(lit, 40) << "the stars were shown during the wait";
    EXPECT_LE(lit, 51);
    // Stars 1 and 51 are left out because they were moved after the copy was taken. 171 is where a
    // star re-enters from below.
    for (int i = 2; i <= 50; ++i)
        EXPECT_TRUE(g.Options.StarY[i] == before[i] - g.Options.StarSpeed[i] || g.Options.StarY[i] == 171)
            << "star " << i;
    int traces = 0;
    for (int p = 0; p < 320 * 200; ++p)
        traces += g.pc.VideoMemory()[p] != Background;
    EXPECT_EQ(traces, 0) << "restored from the last star back";
}

TEST_F(AltGame, ColourCodeIsAPlainEntry)
{
    const struct
    {
        const char* typed;
        Int modeBefore, modeAfter;
        const char* shown;
        // Palette writes during the entry: a full palette is 256 colours of 3 components, 768
        // writes, so 22 steps make 16896.
        uint64_t fadeWrites;
    } cases[] = {
        {"zap\r", 0, 0, "ZAP", 0},
        {"ZAP\r", 1, 1, "ZAP", 0},
        {"quixotic\r", 0, 1, "QUIXOTIC", 22 * 768}, // FadeInFromWhite in its 22 steps
        {"QUIXOTIC\r", 1, 0, "QUIXOTIC", 22 * 768},
    };
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    g.BrickSet = 1;
    CutLevelSprites(g);
    for (const auto& c : cases) {
        LoadScreenImage(g, "options.ark");
        g.Options.OptBallX = 150;
        g.Options.OptBallY = 112;
        SetTextColour(g, 20);
        g.PlayMode = c.modeBefore;
        test::Type(m.pc, c.typed);
        // Read after the palette and screen are loaded, so the difference covers EnterPassword
        // alone.
        const uint64_t writes = m.pc.Video().DacWrites();
        EXPECT_EQ(EnterPassword(g), Screen::Continue) << c.typed;
        EXPECT_EQ(g.PlayMode, c.modeAfter) << c.typed;
        EXPECT_EQ(g.PasswordText, c.shown) << c.typed;
        EXPECT_EQ(m.pc.Video().DacWrites() - writes, c.fadeWrites) << c.typed;
    }
}

TEST_F(AltGame, AnyButtonWordAboveZeroStartsTheTitleMenu)
{
    // 3 is left and right together, and 4 includes neither; a test for exactly 1 would miss both.
    for (const uint16_t buttons : {1, 3, 4}) {
        m.pc.Mouse().SetPosition(150, 140); // on the play button
        m.pc.Mouse().SetButtons(buttons);
        EXPECT_EQ(RunTitle(g), Screen::EnterLevel) << "buttons " << buttons;
    }
}

TEST_F(AltGame, BothButtonsDoNotCloseTheLevelPassword)
{
    g.Level = 10;
    m.pc.Mouse().SetButtons(3);
    uint64_t released = 0;
    m.host.onRetrace = [&](Pc& pc, uint64_t frame) {
        // Frames count from power-on. The zero check makes the change happen once and keeps its
        // frame.
        if (released == 0 && frame > 400) {
            released = frame;
            pc.Mouse().SetButtons(1);
        }
    };
    ASSERT_EQ(EnterLevel(g), Screen::StartLevel);
    ASSERT_EQ(StartLevel(g), Screen::Play);
    // Still 0 if StartLevel returned before the hook let go of the right button.
    EXPECT_NE(released, 0u) << "the password box was closed while both buttons were held";
    EXPECT_LT(m.pc.FrameCount() - released, 5u) << "the left button alone closes it at once";
}

} // namespace
} // namespace blx
