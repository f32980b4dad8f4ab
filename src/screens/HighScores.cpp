// The table of the ten best scores in "hiscrs.pnt": read, entered into after a game, shown over
// "hiscrs.ark" and written back; and the viewer opened from play.
#include "display/Images.h"
#include "display/Palette.h"
#include "screens/Screens.h"
#include "screens/TextItems.h"

#include <algorithm>

namespace blx {
namespace {

constexpr const char* FileName = "hiscrs.pnt";
constexpr int TableColour = 255;
constexpr size_t NameLength = 9;

struct Row
{
    Int rank = 0;
    std::string name;
    Int score = 0;
};

Row ReadRow(TextItems& in)
{
    Row r;
    r.rank = in.Number();
    r.name = in.Text();
    r.score = in.Number();
    return r;
}

// Prints one row of the table at text row i + 9.
void PrintRow(Game& g, int i, const Row& r)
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

// A name as the file holds it: in double quotes when it would not read back as the same item
// otherwise (a comma, a line end, or blanks in front).
std::string NameField(const std::string& name)
{
    if (name.find_first_of(",\r\n") != std::string::npos || (!name.empty() && name.front() == ' '))
        return '"' + name + '"';
    return name;
}

// The ten rows of the table as the file holds them.
std::string HighScoreFileText(const Game& g)
{
    std::string text;
    for (int i = 1; i <= 10; ++i) {
        text += NumberText(g.HighScoreRank[i]) + "\r\n";
        text += NameField(g.HighScoreName[i]) + "\r\n";
        text += NumberText(g.HighScoreValue[i]) + "\r\n";
    }
    return text;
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
    g.NewEntryRank = 0;
    for (int i = 1; i <= 10; ++i) {
        const Row r = ReadRow(in);
        g.HighScoreRank[i] = r.rank;
        g.HighScoreName[i] = r.name;
        g.HighScoreValue[i] = r.score;
        if (g.HighScoreValue[i] <= g.Score && g.NewEntryRank == 0)
            g.NewEntryRank = g.HighScoreRank[i];
    }

    if (g.HighScoreValue[10] < g.Score) {
        MoveTextCursor(g, 15, 11);
        const std::string name = UpperCase(ReadLine(g, "Name:").substr(0, NameLength));
        LoadScreenImage(g, "hiscrs.ark");
        // The rows below the new one move down; their rank numbers stay. A rank column out of order
        // never moves a row from outside the table.
        for (int i = 10; i >= std::max(g.NewEntryRank + 1, 2); --i) {
            g.HighScoreName[i] = g.HighScoreName[i - 1];
            g.HighScoreValue[i] = g.HighScoreValue[i - 1];
        }
        for (int i = 1; i <= 10; ++i) {
            if (g.HighScoreRank[i] == g.NewEntryRank) {
                g.HighScoreValue[i] = g.Score;
                g.HighScoreName[i] = name;
                break;
            }
        }
    }

    ClearTable(g);
    for (int i = 1; i <= 10; ++i)
        PrintRow(g, i, {g.HighScoreRank[i], g.HighScoreName[i], g.HighScoreValue[i]});
    const std::string text = HighScoreFileText(g);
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
        PrintRow(g, i, ReadRow(in));

    if (WaitForPlayer(g))
        FadeOutToBlack(g);
    if (g.HighScoresFromPlay == 1)
        return LeaveOptions(g);
    return Screen::Continue;
}

} // namespace blx
