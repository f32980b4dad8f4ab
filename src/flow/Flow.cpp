/*
 * Runs the game as a chain of screens: each step works on the shared Game object and returns the
 * screen to go to next, until End stops the loop. A level is entered in two steps, the palette and
 * flash first, then the level file and board, after which play takes over.
 */
#include "flow/Flow.h"

#include "display/Images.h"
#include "display/Palette.h"
#include "play/Level.h"
#include "play/Play.h"
#include "screens/Screens.h"
#include "state/Seams.h"

#include <cstdio>

namespace blx {

std::string LevelFileNameFor(int level)
{
    // Numbers are padded to three digits: 7 gives L007.LEV and 100 gives L100.LEV.
    char name[16];
    std::snprintf(name, sizeof name, "L%03d.LEV", level);
    return name;
}

void FillPasswordTable(Game& g)
{
    static constexpr const char* Passwords[] = {"PEBBLES", "TULIP",   "WALNUT", "MINT",     "ORCHID",
                                                "BANANA",  "MEADOWS", "HAIL",   "VOLCANOS", "PANCAKES"};
    // The game's table counts from 1 and the array from 0, so entry 1 takes element 0.
    for (int k = 1; k <= 10; ++k)
        g.LevelPassword[k] = Passwords[k - 1];
    g.PasswordText = "********";
}

// Puts the mode back to 0 and the level to 1, so a caller that wants practice mode or another
// level must set them after this call, as the editor's trial does.
Screen NewGame(Game& g)
{
    g.PlayMode = 0;
    g.Score = 0;
    for (int i = 1; i <= LevelBricks; ++i)
        g.BrickGone[i] = 0;
    for (int t = 1; t <= TokenCount; ++t)
        g.TokensHeld[t] = 0.0f;
    SetGraphicsMode(g);
    // The seed is the machine's time of day, so the bot's fixed start time makes its runs
    // repeatable.
    SeedRandom(g, g.pc.TimeOfDay());
    g.Lives = 3;
    g.Level = 1;
    g.NextBonusBallScore = 5000;
    g.BallSpeed = 2;
    g.BallLeft[1] = 1; // the first ball of a game leaves to the left
    g.BallUp[1] = 1;
    g.BallStuck[1] = 1;
    g.BallActive[1] = 1;
    return Screen::Title;
}

Screen EnterLevel(Game& g)
{
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    BlackOutDac(g);
    FlashToWhite(g);
    return Screen::StartLevel;
}

Screen StartLevel(Game& g)
{
    g.LevelFileName = LevelFileNameFor(g.Level);
    // Level 101 leaves here, before a level file is read for it.
    if (g.Level > 100) {
        ShowEnding(g);
        return Screen::ExitText;
    }
    ReadLevelFile(g);
    // Continue means carry on here; another result replaces the rest of the start and goes
    // straight back to the loop.
    if (const Screen s = DrawBoard(g); s != Screen::Continue)
        return s;
    g.ScoreColour = 17;
    g.ScoreColourStep = 1;
    if (const Screen s = DrawLives(g); s != Screen::Continue)
        return s;
    return Screen::Play;
}

Screen Run(Game& g, Screen s)
{
    switch (s) {
    case Screen::NewGame:
        return NewGame(g);
    case Screen::Title:
        return RunTitle(g);
    case Screen::EnterLevel:
        return EnterLevel(g);
    case Screen::StartLevel:
        return StartLevel(g);
    case Screen::Play:
        return PlayLoop(g);
    case Screen::GameOver:
        return ShowGameOver(g);
    case Screen::ExitText:
        return ShowExitText(g);
    // Continue names no screen to run, so it ends the loop just as End does.
    case Screen::Continue:
    case Screen::End:
        break;
    }
    return Screen::End;
}

void RunGame(Game& g)
{
    for (Screen s = StartUp(g); s != Screen::End; s = Run(g, s)) {
    }
}

} // namespace blx
