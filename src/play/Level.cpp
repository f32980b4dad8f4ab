// Level files and the board: reading the 411-byte record, cutting the sprites of the level's brick
// set from "set1.ark", laying out the play screen, and the password box of every tenth level.
#include "play/Level.h"

#include "display/Images.h"
#include "display/Palette.h"
#include "display/SpriteSlots.h"
#include "formats/Names.h"
#include "play/Play.h"
#include "state/Seams.h"

namespace blx {
namespace {

[[noreturn]] void BadBrick(const Game& g, int i, const std::string& what)
{
    throw Fatal("Illegal function call: " + g.LevelFileName + ", brick " + std::to_string(i) + " " + what);
}

// Captures the w x h box whose top-left is at `at`.
void CaptureBox(Game& g, Place at, int w, int h, SpriteSheet& sheet, int slot)
{
    CaptureSprite(g, at.x, at.y, at.x + w - 1, at.y + h - 1, sheet, slot);
}

// Captures a box given relative to the brick set's cell.
void CaptureInCell(Game& g, Place in, int w, int h, SpriteSheet& sheet, int slot)
{
    CaptureBox(g, {ToInt(g.SetOriginX) + in.x, ToInt(g.SetOriginY) + in.y}, w, h, sheet, slot);
}

} // namespace

// Reads record 1 of the file named by LevelFileName into the brick arrays, the count, the background
// name and the brick set. A missing or short file, a brick that cannot be drawn and a background name
// that is not a plain file name stop the program.
void ReadLevelFile(Game& g)
{
    const auto file = g.pc.Files().Read(g.LevelFileName, LevelRecordBytes);
    const auto record = file ? LevelFromFile(*file) : std::nullopt;
    if (!record)
        throw Fatal("File not found: " + g.LevelFileName);

    for (int i = 1; i <= LevelBricks; ++i) {
        g.BrickXField[i] = record->BrickXField(i);
        g.BrickYField[i] = record->BrickYField(i);
        g.BrickTypeField[i] = record->BrickTypeField(i);
        g.BrickHardField[i] = record->BrickHardField(i);
        const int x = record->BrickX(i), y = record->BrickY(i), type = record->BrickType(i);
        // Every entry is drawn: its image must exist and lie wholly on the screen.
        if (type < 1 || type > BrickTypes)
            BadBrick(g, i, "has type " + std::to_string(type) + " (not 1..6)");
        if (x < 0 || x > ScreenWidth - BrickWidth || y < 0 || y > ScreenHeight - BrickHeight)
            BadBrick(g, i,
                     "at " + std::to_string(x) + "," + std::to_string(y) +
                         " does not lie wholly on the screen");
        g.BrickX[i] = Int(x);
        g.BrickY[i] = Int(y);
        g.BrickType[i] = Int(type);
        g.BrickHard[i] = ToInt(record->BrickHard(i));
    }
    g.BricksToClearField = record->CountField();
    g.BackgroundFileNameField = record->Background();
    g.BrickSetField = record->SetField();
    g.BricksToClear = ToInt(record->Count());
    g.BackgroundFileName = record->BackgroundName();
    g.BrickSet = ToInt(record->Set());
    // The background is looked up in the data directory only.
    if (!IsPlainName(g.BackgroundFileName))
        throw Fatal("Bad file name: " + g.LevelFileName + " names the background \"" + g.BackgroundFileName +
                    "\", which is not a plain file name");
}

// Loads "set1.ark" into the screen and cuts the sprites of the current BrickSet and the shared pictures.
void CutLevelSprites(Game& g)
{
    if (const auto cell = SetCell(g.BrickSet)) {
        g.SetOriginX = float(cell->x);
        g.SetOriginY = float(cell->y);
    }
    LoadScreenImage(g, "set1.ark");
    CaptureBox(g, PasswordBoxInSheet, PasswordBoxWidth, PasswordBoxHeight, g.PasswordBox, 1);
    for (int k = 1; k <= BrickTypes; ++k)
        CaptureInCell(g, BrickInCell(k), BrickWidth, BrickHeight, g.BrickSprites, k);
    for (int k = 1; k <= CapsuleTypes; ++k)
        CaptureInCell(g, CapsuleInCell(k), BrickWidth, BrickHeight, g.CapsuleSprites, k);
    CaptureInCell(g, BallInCell, BallSize, BallSize, g.ObjectSprites, BallImage);
    CaptureInCell(g, PaddleInCell, PaddleWidth, PaddleHeight, g.ObjectSprites, PaddleImage);
    CaptureBox(g, BonusBallIconInSheet, BonusBallSize, BonusBallSize, g.IconSprites, BonusBallIcon);
    for (int t = 1; t <= TokenCount; ++t)
        CaptureBox(g, TokenInSheet(t), TokenWidth, TokenHeight, g.IconSprites, t + 1);
}

// Lays out the play screen for the current level state: the sprites, the background picture with a
// saved copy under everything that is later erased, the bricks still standing, lives and tokens; then
// fades in from white and shows the password of a tenth level.
Screen DrawBoard(Game& g)
{
    g.BallOffset[1] = 19;
    CutLevelSprites(g);
    LoadScreenImage(g, g.BackgroundFileName);
    if (g.FloorOn == 1)
        CaptureSprite(g, FloorLeft, FloorRow, FloorRight, FloorRow, g.FloorBackground, 1);
    for (int k = 1; k <= LifeSlots; ++k)
        CaptureBox(g, {LifeSlotX(k), LifeSlotY}, LifeSlotWidth, LifeSlotHeight, g.LifeSlotBackgrounds, k);
    for (int i = 1; i <= LevelBricks; ++i) {
        if (g.BrickGone[i] != 0)
            continue;
        CaptureSprite(g, g.BrickX[i], g.BrickY[i], g.BrickX[i] + BrickWidth - 1,
                      g.BrickY[i] + BrickHeight - 1, g.BrickBackgrounds, i);
        PutSprite(g, g.BrickX[i], g.BrickY[i], g.BrickSprites, g.BrickType[i], DrawMode::Opaque);
    }
    if (const Screen s = DrawLives(g); s != Screen::Continue)
        return s;
    for (int t = 1; t <= TokenCount; ++t)
        CaptureBox(g, {TokenSlotX, TokenSlotY(t)}, TokenWidth, TokenHeight, g.TokenSlotBackgrounds, t);
    CaptureBox(g, PasswordBoxPlace, PasswordBoxWidth, PasswordBoxHeight, g.PasswordBox, 2);
    DrawTokenSlots(g);
    FadeInFromWhite(g);
    ShowLevelPassword(g);
    return Screen::Continue;
}

// On levels 10, 20, ..., 100 shows that level's password in a box until the left button alone is pressed.
void ShowLevelPassword(Game& g)
{
    g.ShownPassword.clear();
    for (int k = 1; k <= 10; ++k)
        if (g.Level == 10 * k)
            g.ShownPassword = g.LevelPassword[k];
    if (g.ShownPassword.empty())
        return;
    PutSprite(g, PasswordBoxPlace.x, PasswordBoxPlace.y, g.PasswordBox, 1, DrawMode::Opaque);
    MoveTextCursor(g, 12, 11);
    PrintText(g, g.ShownPassword, true);
    do
        ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
    while (g.MouseButtons != 1);
    PutSprite(g, PasswordBoxPlace.x, PasswordBoxPlace.y, g.PasswordBox, 2, DrawMode::Opaque);
}

} // namespace blx
