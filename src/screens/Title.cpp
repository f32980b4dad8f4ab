// The title sequence: the title picture under its palette, a one-line scroller in the 6 x 8 font
// along the bottom, and a pointer with which the player picks play, options or the high scores.
#include "display/Images.h"
#include "display/Palette.h"
#include "formats/FontFile.h"
#include "formats/ScreenImage.h"
#include "formats/ScrollText.h"
#include "play/Level.h"
#include "screens/Screens.h"
#include "state/Seams.h"

namespace blx {
namespace {

struct Box
{
    int x1, y1, x2, y2;
    bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
constexpr Box PlayButton{121, 133, 192, 145};
constexpr Box OptionsButton{121, 151, 192, 162};
constexpr Box HighScoreButton{121, 168, 192, 183};

// Refuses a font file that cannot fill the glyph rows from the top-left corner of the screen.
void RefuseBadFont(const std::vector<uint8_t>& file)
{
    switch (CheckFontFile(file)) {
    case FontFault::Short:
        throw Fatal("Input past end of file: lemfont.fnt");
    case FontFault::BadFormat:
        throw Fatal("Bad file format: lemfont.fnt");
    case FontFault::None:
        break;
    }
}

// The character of the scroll text at a 1-based position; an empty text shows blanks.
char TitleChar(const Game& g, int pos)
{
    return pos >= 1 && pos <= int(g.Title.TitleText.size()) ? g.Title.TitleText[size_t(pos - 1)] : ' ';
}

} // namespace

// Reads "title.spc": a count, then that many text items, joined and upper-cased into TitleText.
void LoadTitleText(Game& g)
{
    const auto file = ReadDataFile(g, "title.spc");
    g.Title.TitleText = UpperCase(Reading([&] { return ReadScrollText(file, "title.spc"); }));
}

// Loads "lemfont.fnt" onto the screen, captures its 66 glyph cells into FontGlyphs, clears the screen.
void LoadFont(Game& g)
{
    RefuseBadFont(ReadDataFile(g, "lemfont.fnt", ScreenImageFileBytes));
    LoadScreenImage(g, "lemfont.fnt");
    for (int k = 1; k <= GlyphCount; ++k) {
        const Place at = GlyphCell(k);
        CaptureSprite(g, at.x, at.y, at.x + GlyphWidth - 1, at.y + GlyphHeight - 1, g.FontGlyphs, k);
    }
    ClearScreen(g);
}

// Sets the title screen up from its files and runs the scroller until the player leaves it.
Screen RunTitle(Game& g)
{
    g.Title.PointerFresh = 1;
    g.PaletteFileName = "title.hok";
    LoadPalette(g);
    BlackOutDac(g);
    LoadTitleText(g);
    LoadFont(g);
    LoadScreenImage(g, "title.ark");
    CaptureSprite(g, 0, 0, 8, 11, g.PointerSprite, 1);
    FillBox(g, 0, 0, 8, 11, 0);
    FadeInFromBlack(g);

    g.Title.ScrollPos = 1;
    for (;;) {
        // Keys are looked at once per glyph; only Esc does anything.
        if (g.pc.ReadKey() == "\x1b") {
            ClearScreen(g);
            return Screen::End;
        }
        PutSprite(g, 313, 189, g.FontGlyphs, GlyphIndex(TitleChar(g, g.Title.ScrollPos)), DrawMode::Opaque);
        for (int step = 1; step <= 6; ++step) {
            CaptureSprite(g, 1, 188, 319, 196, g.ScrollLine, 1);
            PutSprite(g, 0, 188, g.ScrollLine, 1, DrawMode::Opaque);
            WaitFrame(g);
            if (const Screen s = TitleMenuFrame(g); s != Screen::Continue)
                return s;
        }
        const int next = g.Title.ScrollPos + 1;
        g.Title.ScrollPos = next > int(g.Title.TitleText.size()) ? Int(1) : Int(next);
    }
}

// Moves the xor pointer with the mouse and acts on a button pressed over one of the three boxes.
Screen TitleMenuFrame(Game& g)
{
    if (g.Title.PointerFresh == 0)
        PutSprite(g, g.Title.PointerX, g.Title.PointerY, g.PointerSprite, 1, DrawMode::Xor);
    g.Title.PointerFresh = 0;
    ReadMouse(g, g.Title.PointerX, g.Title.PointerY, g.MouseButtons);
    if (g.Title.PointerX < 1)
        g.Title.PointerX = 1;
    if (g.Title.PointerX > 311)
        g.Title.PointerX = 311;
    if (g.Title.PointerY > 175)
        g.Title.PointerY = 175;
    if (g.Title.PointerY < 1)
        g.Title.PointerY = 1;
    PutSprite(g, g.Title.PointerX, g.Title.PointerY, g.PointerSprite, 1, DrawMode::Xor);
    if (g.MouseButtons < 1)
        return Screen::Continue;

    if (PlayButton.Holds(g.Title.PointerX, g.Title.PointerY)) {
        FadeOutToBlack(g);
        return Screen::EnterLevel;
    }
    if (OptionsButton.Holds(g.Title.PointerX, g.Title.PointerY)) {
        FadeOutToBlack(g);
        g.PaletteFileName = "pal.hok";
        LoadPalette(g);
        g.BrickSet = 1;
        CutLevelSprites(g); // the options screen uses the ball and the paddle
        g.OptionsFromTitle = 1;
        if (const Screen s = RunOptions(g); s != Screen::Continue)
            return s;
        g.OptionsFromTitle = 0;
        return Screen::Title;
    }
    if (HighScoreButton.Holds(g.Title.PointerX, g.Title.PointerY)) {
        FlashToWhite(g);
        UpdateHighScores(g);
        return Screen::Title;
    }
    return Screen::Continue;
}

} // namespace blx
