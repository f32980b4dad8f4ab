// The table of the ten best scores in "hiscrs.pnt": read, entered into after a game, shown over
// "hiscrs.ark" and written back; and the viewer opened from play.
#include "display/Images.h"
#include "display/Palette.h"
#include "formats/HighScoreTable.h"
#include "formats/TextItems.h"
#include "screens/Screens.h"

#include <algorithm>

namespace blx {
namespace {

constexpr const char* FileName = "hiscrs.pnt";
constexpr int TableColour = 255;

// Prints one row of the table at text row i + 9.
void PrintRow(Game& g, int i, const HighScoreRow& r)
{
    MoveTextCursor(g, i + 9, 11);
    PrintNumber(g, r.rank);
    MoveTextCursor(g, i + 9, 15);
    PrintText(g, r.name);
    MoveTextCursor(g, i + 9, 24);
    PrintNumber(g, r.score);
}

void ClearTable(Game& g)
{
    FillBox(g, 80, 72, 239, 151, 0);
}

// The table as the game holds it.
HighScoreTable TableOf(const Game& g)
{
    HighScoreTable table;
    for (int i = 1; i <= HighScoreRows; ++i)
        table[size_t(i - 1)] = {g.HighScores.HighScoreRank[i], g.HighScores.HighScoreName[i],
                                g.HighScores.HighScoreValue[i]};
    return table;
}

} // namespace

// Reads the table, takes a name when Score beats the tenth entry, shows the table, writes it back and
// waits for the player.
void UpdateHighScores(Game& g)
{
    SetTextColour(g, TableColour);
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    LoadScreenImage(g, "hiscrs.ark");
    FadeInFromWhite(g);

    TextItems in(ReadDataFile(g, FileName), FileName);
    g.HighScores.NewEntryRank = 0;
    for (int i = 1; i <= 10; ++i) {
        const HighScoreRow r = Reading([&] { return ReadHighScoreRow(in); });
        g.HighScores.HighScoreRank[i] = r.rank;
        g.HighScores.HighScoreName[i] = r.name;
        g.HighScores.HighScoreValue[i] = r.score;
        if (g.HighScores.HighScoreValue[i] <= g.Score && g.HighScores.NewEntryRank == 0)
            g.HighScores.NewEntryRank = g.HighScores.HighScoreRank[i];
    }

    if (g.HighScores.HighScoreValue[10] < g.Score) {
        MoveTextCursor(g, 15, 11);
        const std::string name = UpperCase(ReadLine(g, "Name:").substr(0, HighScoreNameLength));
        LoadScreenImage(g, "hiscrs.ark");
        // The rows below the new one move down; their rank numbers stay. A rank column out of order
        // never moves a row from outside the table.
        for (int i = 10; i >= std::max(g.HighScores.NewEntryRank + 1, 2); --i) {
            g.HighScores.HighScoreName[i] = g.HighScores.HighScoreName[i - 1];
            g.HighScores.HighScoreValue[i] = g.HighScores.HighScoreValue[i - 1];
        }
        for (int i = 1; i <= 10; ++i) {
            if (g.HighScores.HighScoreRank[i] == g.HighScores.NewEntryRank) {
                g.HighScores.HighScoreValue[i] = g.Score;
                g.HighScores.HighScoreName[i] = name;
                break;
            }
        }
    }

    ClearTable(g);
    for (int i = 1; i <= 10; ++i)
        PrintRow(
            g, i,
            {g.HighScores.HighScoreRank[i], g.HighScores.HighScoreName[i], g.HighScores.HighScoreValue[i]});
    const std::string text = HighScoreTableFile(TableOf(g));
    g.pc.Files().Write(FileName, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});

    WaitForPlayer(g);
    FadeOutToBlack(g);
}

// Shows the table as the file holds it, without changing it; from play it goes back into the game.
Screen ShowHighScores(Game& g)
{
    SetTextColour(g, TableColour);
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    LoadScreenImage(g, "hiscrs.ark");
    ClearTable(g);
    FadeInFromWhite(g);

    TextItems in(ReadDataFile(g, FileName), FileName);
    for (int i = 1; i <= 10; ++i)
        PrintRow(g, i, Reading([&] { return ReadHighScoreRow(in); }));

    if (WaitForPlayer(g))
        FadeOutToBlack(g);
    if (g.HighScoresFromPlay == 1)
        return LeaveOptions(g);
    return Screen::Continue;
}

} // namespace blx
