// The screens that close a game or the program: the game-over picture, the ending picture after the
// last level, and the framed exit text with the score in the 80-column text mode.
#include "display/Images.h"
#include "display/Palette.h"
#include "screens/Screens.h"

namespace blx {
namespace {

constexpr const char* Team = "THE BLX TEAM";
constexpr int RoleEnd = 69; // the last position of a role on a credit line

// "  **** ", the name, full stops, the role ending at position 69, " ****".
std::string CreditLine(const std::string& name, const std::string& role)
{
    const std::string head = "  **** " + name;
    const size_t dots = RoleEnd - head.size() - role.size();
    return head + std::string(dots, '.') + role + " ****";
}

// "  ****", 23 blanks, a 19-character piece of the box, 22 blanks, "****".
std::string BoxLine(const std::string& box)
{
    return "  ****" + std::string(23, ' ') + box + std::string(22, ' ') + "****";
}

} // namespace

// Shows the game-over picture until the player answers, then the high scores; a new game follows.
Screen ShowGameOver(Game& g)
{
    g.PaletteFileName = "over.hok";
    LoadPalette(g);
    LoadScreenImage(g, "over.ark");
    FadeInFromBlack(g);
    WaitForPlayer(g);
    FadeOutToBlack(g);
    ClearScreen(g);
    FlashToWhite(g);
    UpdateHighScores(g);
    return Screen::NewGame;
}

// Shows the ending picture until the player answers, then the high scores; leaves "pal.hok" loaded.
void ShowEnding(Game& g)
{
    g.PaletteFileName = "end.hok";
    LoadPalette(g);
    LoadScreenImage(g, "end.ark");
    FadeInFromWhite(g);
    WaitForPlayer(g);
    FadeOutToBlack(g);
    UpdateHighScores(g);
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
}

// Back to the text mode with the credits, the thanks and the score; then the program ends.
Screen ShowExitText(Game& g)
{
    SetTextMode(g);
    const std::string stars = "  " + std::string(72, '*');
    const std::string edge(17, char(196));
    const std::string lines[] = {
        "",
        stars,
        BoxLine(char(218) + edge + char(191)),
        BoxLine(char(179) + std::string(" C R E D I T S : ") + char(179)),
        BoxLine(char(192) + edge + char(217)),
        CreditLine(Team, "Coding"),
        CreditLine(Team, "Graphix"),
        CreditLine(Team, "Levelconstruction"),
        CreditLine(Team, "additional Coding"),
        stars,
        "",
        "  Thanks for Playing...",
        "  Your Score today was:" + NumberText(g.Score) + "!",
        "  Have a nice Day...",
        "",
        "",
    };
    for (const std::string& line : lines)
        PrintText(g, line, true);
    return Screen::End;
}

} // namespace blx
