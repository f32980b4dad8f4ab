// The options screen: a paddle and a ball over "options.ark" whose top-line targets switch the sound,
// open the password entry or ask whether to quit, with swinging circles, a bouncing picture and stars.
#include "display/Images.h"
#include "display/Palette.h"
#include "display/SpriteSlots.h"
#include "play/Level.h"
#include "screens/Screens.h"
#include "state/Seams.h"

#include <algorithm>

namespace blx {
namespace {

constexpr int Background = 6;
constexpr int CircleColour = 9;
constexpr float CircleRadius = 81;
constexpr int TextColour = 20, ChosenColour = 40;
constexpr int TopLine = 112, LostBelow = 171;

void DrawCircles(Game& g, int colour)
{
    DrawCircle(g, 30, g.Options.CircleY, CircleRadius, colour);
    DrawCircle(g, 290, g.Options.CircleY, CircleRadius, colour);
}

// Paints the paddle and the ball over with the background at their last positions.
void EraseBat(Game& g)
{
    FillBox(g, g.Options.OptPaddleX, 163, g.Options.OptPaddleX + 39, 167, Background);
    FillBox(g, g.Options.OptBallX, g.Options.OptBallY, g.Options.OptBallX + 4, g.Options.OptBallY + 4,
            Background);
}

// Runs the action of the target the ball has reached on the top line, if any.
Screen HitTarget(Game& g)
{
    const int x = g.Options.OptBallX;
    if (x >= 15 && x <= 98)
        ToggleSound(g);
    else if (x >= 118 && x <= 201)
        return EnterPassword(g);
    else if (x >= 221 && x <= 304)
        return AskQuit(g);
    return Screen::Continue;
}

// Moves the circles and the picture one frame on and turns them at their limits.
void MoveDecoration(Game& g)
{
    g.Options.CircleY = Int(g.Options.CircleDown == 0 ? g.Options.CircleY - 8 : g.Options.CircleY + 8);
    if (g.Options.PictureY < 10 && g.Options.PictureRising == 1)
        g.Options.PictureSpeed = Int(g.Options.PictureSpeed - 1);
    if (g.Options.PictureRising == 0)
        g.Options.PictureSpeed = Int(std::min(g.Options.PictureSpeed + 1, 4));
    if (g.Options.PictureRising == 0)
        g.Options.PictureY = Int(g.Options.PictureY + g.Options.PictureSpeed);
    if (g.Options.PictureRising == 1)
        g.Options.PictureY = Int(g.Options.PictureY - g.Options.PictureSpeed);

    if (g.Options.CircleY > 3) {
        g.Options.CircleY = 3;
        g.Options.CircleDown = 0;
    }
    if (g.Options.CircleY < -120) {
        g.Options.CircleY = -120;
        g.Options.CircleDown = 1;
    }
    if (g.Options.PictureY > 40) {
        g.Options.PictureY = 40;
        g.Options.PictureRising = 1;
    }
    if (g.Options.PictureSpeed < 1)
        g.Options.PictureRising = 0;
    if (g.Options.PictureY < 1) {
        g.Options.PictureY = 1;
        g.Options.PictureRising = 0;
    }
}

} // namespace

// Runs the options screen until the ball is missed, the right button is pressed, a password starts
// a level or the player quits.
Screen RunOptions(Game& g)
{
    if constexpr (IsAlt)
        g.OptionsRequest = 0;
    g.Options.CircleY = -20;
    g.Options.CircleDown = 1;
    InitStars(g);
    g.Options.OptBallHeld = 1;
    g.Options.OptBallDir = 1;
    LoadScreenImage(g, "options.ark");
    CaptureSprite(g, 143, 30, 177, 60, g.OptionsPicture, 1);
    FillBox(g, 143, 30, 177, 60, Background);
    FadeInFromBlack(g);

    for (;;) {
        DrawCircles(g, CircleColour);
        PutSprite(g, 143, g.Options.PictureY, g.OptionsPicture, 1, DrawMode::Opaque);
        SetTextColour(g, TextColour);
        MoveTextCursor(g, 13, 31);
        PrintText(g, "YES/NO");
        MoveTextCursor(g, 13, 7);
        if (g.SoundMode == 0)
            PrintText(g, "OFF");
        if (g.SoundMode == 2)
            PrintText(g, "ON!");
        MoveTextCursor(g, 13, 17);
        PrintText(g, g.PasswordText);
        if constexpr (!IsAlt)
            EraseBat(g);

        Int unusedY = 0;
        ReadMouse(g, g.Options.OptPaddleX, unusedY, g.MouseButtons);
        if (g.Options.OptPaddleX < 1)
            g.Options.OptPaddleX = 1;
        if (g.Options.OptPaddleX > 280)
            g.Options.OptPaddleX = 280;
        if (g.MouseButtons == 1)
            g.Options.OptBallHeld = 0;
        if (g.MouseButtons == 2)
            return LeaveOptions(g);
        PutSprite(g, g.Options.OptPaddleX, 163, g.ObjectSprites, PaddleImage, DrawMode::Opaque);

        if (g.Options.OptBallHeld == 0) {
            if (g.Options.OptBallDir == 1)
                g.Options.OptBallY = Int(g.Options.OptBallY - 3);
            if (g.Options.OptBallDir == 2)
                g.Options.OptBallY = Int(g.Options.OptBallY + 3);
            if (g.Options.OptBallY < TopLine) {
                g.Options.OptBallY = TopLine;
                g.Options.OptBallDir = 2;
                if (const Screen s = HitTarget(g); s != Screen::Continue)
                    return s;
            }
            if (g.Options.OptBallY > LostBelow)
                return LeaveOptions(g);
        }
        if (g.Options.OptPaddleX < g.Options.OptBallX && g.Options.OptBallX < g.Options.OptPaddleX + 39 &&
            g.Options.OptBallY >= 164 && g.Options.OptBallY <= 166) {
            g.Options.OptBallHeld = 1;
            g.Options.OptBallDir = 1;
        }
        if (g.Options.OptBallHeld == 1) {
            g.Options.OptBallX = Int(g.Options.OptPaddleX + 18);
            g.Options.OptBallY = 157;
        }
        PutSprite(g, g.Options.OptBallX, g.Options.OptBallY, g.ObjectSprites, BallImage, DrawMode::Opaque);
        StarsFrame(g);
        if constexpr (IsAlt)
            EraseBat(g);

        DrawCircles(g, Background);
        FillBox(g, 143, g.Options.PictureY, 177, g.Options.PictureY + 30, Background);
        MoveDecoration(g);
    }
}

// The common way out of the options screen and of the high-score view opened from play.
Screen LeaveOptions(Game& g)
{
    if (g.OptionsFromTitle == 1) {
        FadeOutToBlack(g);
        return Screen::Continue;
    }
    if (g.Lives < 1)
        return Screen::NewGame;
    FlashToWhite(g);
    LoadScreenImage(g, g.BackgroundFileName);
    return DrawBoard(g);
}

// Switches the sound effects of play on or off.
void ToggleSound(Game& g)
{
    g.SoundMode = g.SoundMode == 2 ? Int(0) : Int(2);
}

// Asks whether to quit: the right button flips the answer, the left button takes it. The answer is
// kept for the next question.
Screen AskQuit(Game& g)
{
    for (;;) {
        PutSprite(g, g.Options.OptBallX, g.Options.OptBallY, g.ObjectSprites, BallImage, DrawMode::Opaque);
        StarsFrame(g);
        MoveTextCursor(g, 13, 31);
        if (g.Options.QuitAnswer == 1) {
            SetTextColour(g, ChosenColour);
            PrintText(g, "YES");
            SetTextColour(g, TextColour);
            PrintText(g, "/NO");
        }
        if (g.Options.QuitAnswer == 0) {
            SetTextColour(g, TextColour);
            PrintText(g, "YES/");
            SetTextColour(g, ChosenColour);
            PrintText(g, "NO");
        }
        Int unusedX = 0, unusedY = 0;
        ReadMouse(g, unusedX, unusedY, g.MouseButtons);
        if (g.MouseButtons == 1) {
            FillBox(g, g.Options.OptBallX, g.Options.OptBallY, g.Options.OptBallX + 4, g.Options.OptBallY + 4,
                    Background);
            return g.Options.QuitAnswer == 0 ? Screen::Continue : Screen::ExitText;
        }
        if (g.MouseButtons == 2) {
            g.Options.QuitAnswer = g.Options.QuitAnswer == 0 ? Int(1) : Int(0);
            // One click flips the answer once.
            for (int i = 0; i < 5; ++i)
                FrameDelay(g);
        }
    }
}

} // namespace blx
