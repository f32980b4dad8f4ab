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
    DrawCircle(g, 30, g.CircleY, CircleRadius, colour);
    DrawCircle(g, 290, g.CircleY, CircleRadius, colour);
}

// Paints the paddle and the ball over with the background at their last positions.
void EraseBat(Game& g)
{
    FillBox(g, g.OptPaddleX, 163, g.OptPaddleX + 39, 167, Background);
    FillBox(g, g.OptBallX, g.OptBallY, g.OptBallX + 4, g.OptBallY + 4, Background);
}

// Runs the action of the target the ball has reached on the top line, if any.
Screen HitTarget(Game& g)
{
    const int x = g.OptBallX;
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
    g.CircleY = Int(g.CircleDown == 0 ? g.CircleY - 8 : g.CircleY + 8);
    if (g.PictureY < 10 && g.PictureRising == 1)
        g.PictureSpeed = Int(g.PictureSpeed - 1);
    if (g.PictureRising == 0)
        g.PictureSpeed = Int(std::min(g.PictureSpeed + 1, 4));
    if (g.PictureRising == 0)
        g.PictureY = Int(g.PictureY + g.PictureSpeed);
    if (g.PictureRising == 1)
        g.PictureY = Int(g.PictureY - g.PictureSpeed);

    if (g.CircleY > 3) {
        g.CircleY = 3;
        g.CircleDown = 0;
    }
    if (g.CircleY < -120) {
        g.CircleY = -120;
        g.CircleDown = 1;
    }
    if (g.PictureY > 40) {
        g.PictureY = 40;
        g.PictureRising = 1;
    }
    if (g.PictureSpeed < 1)
        g.PictureRising = 0;
    if (g.PictureY < 1) {
        g.PictureY = 1;
        g.PictureRising = 0;
    }
}

} // namespace

// Runs the options screen until the ball is missed, the right button is pressed, a password starts
// a level or the player quits.
Screen RunOptions(Game& g)
{
    if constexpr (IsAlt)
        g.OptionsRequest = 0;
    g.CircleY = -20;
    g.CircleDown = 1;
    InitStars(g);
    g.OptBallHeld = 1;
    g.OptBallDir = 1;
    LoadScreenImage(g, "options.ark");
    CaptureSprite(g, 143, 30, 177, 60, g.OptionsPicture, 1);
    FillBox(g, 143, 30, 177, 60, Background);
    FadeInFromBlack(g);

    for (;;) {
        DrawCircles(g, CircleColour);
        PutSprite(g, 143, g.PictureY, g.OptionsPicture, 1, DrawMode::Opaque);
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
        ReadMouse(g, g.OptPaddleX, unusedY, g.MouseButtons);
        if (g.OptPaddleX < 1)
            g.OptPaddleX = 1;
        if (g.OptPaddleX > 280)
            g.OptPaddleX = 280;
        if (g.MouseButtons == 1)
            g.OptBallHeld = 0;
        if (g.MouseButtons == 2)
            return LeaveOptions(g);
        PutSprite(g, g.OptPaddleX, 163, g.ObjectSprites, PaddleImage, DrawMode::Opaque);

        if (g.OptBallHeld == 0) {
            if (g.OptBallDir == 1)
                g.OptBallY = Int(g.OptBallY - 3);
            if (g.OptBallDir == 2)
                g.OptBallY = Int(g.OptBallY + 3);
            if (g.OptBallY < TopLine) {
                g.OptBallY = TopLine;
                g.OptBallDir = 2;
                if (const Screen s = HitTarget(g); s != Screen::Continue)
                    return s;
            }
            if (g.OptBallY > LostBelow)
                return LeaveOptions(g);
        }
        if (g.OptPaddleX < g.OptBallX && g.OptBallX < g.OptPaddleX + 39 && g.OptBallY >= 164 &&
            g.OptBallY <= 166) {
            g.OptBallHeld = 1;
            g.OptBallDir = 1;
        }
        if (g.OptBallHeld == 1) {
            g.OptBallX = Int(g.OptPaddleX + 18);
            g.OptBallY = 157;
        }
        PutSprite(g, g.OptBallX, g.OptBallY, g.ObjectSprites, BallImage, DrawMode::Opaque);
        StarsFrame(g);
        if constexpr (IsAlt)
            EraseBat(g);

        DrawCircles(g, Background);
        FillBox(g, 143, g.PictureY, 177, g.PictureY + 30, Background);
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
        PutSprite(g, g.OptBallX, g.OptBallY, g.ObjectSprites, BallImage, DrawMode::Opaque);
        StarsFrame(g);
        MoveTextCursor(g, 13, 31);
        if (g.QuitAnswer == 1) {
            SetTextColour(g, ChosenColour);
            PrintText(g, "YES");
            SetTextColour(g, TextColour);
            PrintText(g, "/NO");
        }
        if (g.QuitAnswer == 0) {
            SetTextColour(g, TextColour);
            PrintText(g, "YES/");
            SetTextColour(g, ChosenColour);
            PrintText(g, "NO");
        }
        Int unusedX = 0, unusedY = 0;
        ReadMouse(g, unusedX, unusedY, g.MouseButtons);
        if (g.MouseButtons == 1) {
            FillBox(g, g.OptBallX, g.OptBallY, g.OptBallX + 4, g.OptBallY + 4, Background);
            return g.QuitAnswer == 0 ? Screen::Continue : Screen::ExitText;
        }
        if (g.MouseButtons == 2) {
            g.QuitAnswer = g.QuitAnswer == 0 ? Int(1) : Int(0);
            // One click flips the answer once.
            for (int i = 0; i < 5; ++i)
                FrameDelay(g);
        }
    }
}

} // namespace blx
