// The frame loop of play: one pass is one frame, paced by one frame wait. Everything that moves is
// drawn over a saved background between the floor and the brick check and erased after the wait, in
// the reverse order of drawing; the keys of play, the play modes, the score display and the
// bonus-ball threshold live here too.
#include "display/Images.h"
#include "display/Palette.h"
#include "play/Play.h"
#include "screens/Screens.h"
#include "state/Seams.h"

namespace blx {
namespace {

// Colour-cycling mode: the offset swings between 1 and 30 and is written over the whole colour table
// (blxalt has no such mode and compiles the call out).
[[maybe_unused]] void CycleColours(Game& g)
{
    g.FrameLoop.CycleOffset =
        Int(g.FrameLoop.CycleDirection == 0 ? g.FrameLoop.CycleOffset + 1 : g.FrameLoop.CycleOffset - 1);
    if (g.FrameLoop.CycleOffset > 29)
        g.FrameLoop.CycleDirection = 1;
    if (g.FrameLoop.CycleOffset < 2)
        g.FrameLoop.CycleDirection = 0;
    for (int n = 0; n <= 255; ++n) {
        g.FadeBlue[n] = Int(g.PaletteBlue[n] + g.FrameLoop.CycleOffset);
        g.FadeRed[n] = Int(g.PaletteBlue[n] - g.FrameLoop.CycleOffset);
    }
    for (int n = 0; n <= 255; ++n)
        SendDacEntry(g, n, g.FadeRed[n], g.FadeGreen[n], g.FadeBlue[n]);
}

// Takes one key from the keyboard buffer, upper-cased; empty when none was waiting.
void TakeKey(Game& g)
{
    g.FrameLoop.KeyText = g.pc.ReadKey();
    for (char& c : g.FrameLoop.KeyText)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}

// The options screen opened from play; the board is redrawn before it returns into the frame.
Screen OpenOptions(Game& g)
{
    FadeOutToBlack(g);
    return RunOptions(g);
}

// The keys of play.
FrameStep KeyCommands(Game& g)
{
    const std::string& key = g.FrameLoop.KeyText;
    const bool practice = g.PlayMode == 1;
    if (key == "D" && practice)
        g.BonusBallFalling = 1;
    if (key == "+" && practice)
        return FrameStep::After(AdvanceLevel(g));
    if (key == "-" && practice && g.Level > 1) {
        g.Level = Int(g.Level - 2);
        return FrameStep::After(AdvanceLevel(g));
    }
    if (key == "O") {
        if constexpr (IsAlt) {
            g.OptionsRequest = 1;
        } else if (const Screen s = OpenOptions(g); s != Screen::Continue) {
            return FrameStep::After(s);
        }
    }
    if (key == "G")
        ToggleGreyPalette(g);
    if (key == "X") {
        // With a life left, the next frame starts from the first step.
        const Screen s = LoseLife(g);
        return s == Screen::Continue ? FrameStep::NextFrame() : FrameStep::After(s);
    }
    if (key == "L" && practice)
        ToggleFloor(g);
    if (key == "H") {
        g.HighScoresFromPlay = 1;
        FlashToWhite(g);
        if (const Screen s = ShowHighScores(g); s != Screen::Continue)
            return FrameStep::After(s);
    }
    return {};
}

// The score and the level in the top row, in the swinging score colour.
void ShowScoreAndLevel(Game& g)
{
    g.ScoreColour = Int(g.ScoreColourStep == 1 ? g.ScoreColour + 1 : g.ScoreColour - 1);
    if (g.ScoreColour > 40)
        g.ScoreColourStep = 2;
    if (g.ScoreColour < 17)
        g.ScoreColourStep = 1;
    g.FrameLoop.ScoreText = std::to_string(g.Score);
    g.FrameLoop.LevelText = std::to_string(g.Level);
    MoveTextCursor(g, 1, 8);
    SetTextColour(g, g.ScoreColour);
    PrintText(g, g.FrameLoop.ScoreText, true);
    MoveTextCursor(g, 1, 21);
    PrintText(g, g.FrameLoop.LevelText, true);
}

} // namespace

// One frame: steps 1 to 30 of the frame loop.
Screen PlayFrame(Game& g, FrameWait wait)
{
    if constexpr (!IsAlt)
        if (g.PlayMode == 2)
            CycleColours(g);
    if (g.PlayMode == 1)
        g.Lives = 9;
    g.SlowTimer = Int(g.SlowTimer - 1);
    if (g.BallSpeed < 2 && g.SlowTimer < 1)
        g.BallSpeed = 2;
    if (g.Score > 24000)
        g.Score = 0;

    TakeKey(g);
    const FrameStep keys = KeyCommands(g);
    if (keys.go == FrameStep::Go::NextFrame)
        return Screen::Continue;
    if (keys.go == FrameStep::Go::Leave)
        return keys.to;

    g.CatchTimer = Int(g.CatchTimer - 1);
    if (g.CatchTimer == 1)
        ToggleCatchMode(g);
    if (g.BallActive[1] + g.BallActive[2] + g.BallActive[3] == 0)
        return LoseLife(g);
    if constexpr (IsAlt) {
        // blxalt serves a request for the options screen here, once a ball is known to be in play.
        if (g.OptionsRequest == 1)
            if (const Screen s = OpenOptions(g); s != Screen::Continue)
                return s;
    }

    ShowScoreAndLevel(g);
    PlaceStuckBalls(g);
    ReadPaddle(g);
    if (g.MouseButtons == 1)
        for (int i = 1; i <= 3; ++i)
            g.BallStuck[i] = 0;
    if (g.MouseButtons == 2) {
        if constexpr (IsAlt) {
            g.OptionsRequest = 1;
        } else if (const Screen s = OpenOptions(g); s != Screen::Continue) {
            return s;
        }
    }
    PaddleInput(g);

    if (g.Score >= g.NextBonusBallScore) {
        g.NextBonusBallScore = Int(g.NextBonusBallScore + 5000);
        g.BonusBallFalling = 1;
        g.BonusBallY = 11;
        FadeInFromWhite(g);
    }

    // Drawing: everything that moves goes on the screen over saved backgrounds.
    UpdateFloor(g);
    DrawPaddle(g);
    if (g.CapsuleFalling == 1)
        if (const Screen s = UpdateCapsule(g); s != Screen::Continue)
            return s;
    MoveBalls(g);
    if (g.BonusBallFalling == 1)
        DrawBonusBall(g);
    if (g.FallingToken > 1)
        DrawFallingToken(g);
    if (g.BricksCleared == g.BricksToClear)
        return AdvanceLevel(g);
    if constexpr (IsAlt)
        if (wait == FrameWait::Wait)
            FrameDelay(g);
    CheckBricks(g);
    if constexpr (!IsAlt)
        if (wait == FrameWait::Wait)
            FrameDelay(g);

    // Erasing, in the reverse order of drawing.
    if (g.FallingToken > 1)
        MoveFallingToken(g);
    if (g.BonusBallFalling == 1)
        if (const Screen s = MoveBonusBall(g); s != Screen::Continue)
            return s;
    EraseBalls(g);
    if (g.CapsuleFalling == 1)
        EraseCapsule(g);
    ErasePaddle(g);
    return Screen::Continue;
}

// Plays frame after frame until play hands over to another screen.
Screen PlayLoop(Game& g)
{
    for (;;)
        if (const Screen s = PlayFrame(g); s != Screen::Continue)
            return s;
}

} // namespace blx
