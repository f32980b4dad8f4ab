/*
 * Runs the level editor: each frame Run reads a key and the mouse, and turns them into strokes on
 * the play field, clicks on the panel or commands in Key. Edits change board_, with the earlier
 * board pushed to history_, and Compose then redraws the field and the panel from it. The pointer
 * and the brick outline are drawn on the screen itself, so they are taken off before any drawing
 * and put back after. Two flags guard the work: changed_ makes leaving a board ask twice, and
 * offerEmpty_ blocks editing and saving while a level could not be opened. Play and RunBot try the
 * board as it stands, saved or not.
 */
#include "editor/Editor.h"

#include "display/Images.h"
#include "display/Palette.h"
#include "flow/Flow.h"
#include "formats/Files.h"
#include "formats/Message.h"
#include "formats/PlayField.h"
#include "formats/ScreenImage.h"
#include "hardware/Hardware.h"
#include "play/Level.h"
#include "state/Seams.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <iterator>

namespace blx {
namespace {

using namespace std::string_literals;

// The panel's colours, from the game's palette: black cells, gold headings, white text, the frame.
constexpr int PanelBack = 0, Heading = 11, Text = 10, Dim = 7, Frame = 227, Selected = 10;
constexpr int PanelLeft = 204;
constexpr int Outline = 10; // where the brick would go
// The far corner of the game's pointer (its near corner is the pointer's place).
constexpr int PointerRight = 8, PointerBottom = 11;
// The frame around the chosen palette brick, two pixels clear of it.
constexpr int FrameLeft = -2, FrameTop = -2, FrameRight = BrickWidth + 1, FrameBottom = BrickHeight + 1;

// Text rows and columns of the panel (8 x 8 cells, counted from 1).
constexpr int TitleRow = 1, NameRow = 2, SetRow = 12, BackgroundRow = 13, UsedRow = 14, ClearRow = 15;
constexpr int FirstButtonRow = 17, MessageRow = 21, MessageRows = 5;
// Column 27 starts at pixel 26 x 8 = 208, just right of the frame line at 204. Columns 27 to 40
// leave 14 characters for a line.
constexpr int LeftColumn = 27, RightColumn = 33, LastColumn = 40;
constexpr int PanelColumns = LastColumn - LeftColumn + 1;

// The buttons: two to a row.
struct Button
{
    // A click on the label is handled as if `key` had been typed, so each button needs a key that
    // Key knows.
    int row, column;
    const char* label;
    char key;
};
constexpr Button Buttons[] = {
    {FirstButtonRow, LeftColumn, "UNDO", 'U'},     {FirstButtonRow, RightColumn, "REDO", 'R'},
    {FirstButtonRow + 1, LeftColumn, "PLAY", 'P'}, {FirstButtonRow + 1, RightColumn, "BOT", 'B'},
    {FirstButtonRow + 2, LeftColumn, "SAVE", 'S'}, {FirstButtonRow + 2, RightColumn, "NEW", 'N'},
};

// Where palette slot 1..7 shows its brick: two columns, four rows.
Place ToolPlace(int tool)
{
    // Tools 1 to 4 fill the left column and 5 to 7 the right: tool 3 lies at 210, 55 and tool 5 at
    // 262, 23.
    const int k = tool - 1;
    return {k < 4 ? 210 : 262, 23 + 16 * (k % 4)};
}
const char* ToolLabel(int tool)
{
    static const char* const Labels[] = {"1", "2", "3", "4", "5", "6", "ST"};
    static_assert(std::size(Labels) == PaletteTools);
    return Labels[tool - 1];
}

std::string Upper(std::string s)
{
    // Only a to z change; other bytes, control characters among them, pass as they are, so Key can
    // use this on typed keys.
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string JsonText(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uint8_t(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(uint8_t(c)));
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Splits a message into lines of the panel's width, at blanks where it can.
std::vector<std::string> Wrap(const std::string& text, size_t width, size_t rows)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size() && lines.size() < rows) {
        size_t end = std::min(text.size(), at + width);
        if (end < text.size()) {
            // The search includes the character just past the width, so a word that ends exactly
            // at the edge stays whole. At width 14, "NOT SAVED: ONCE MORE TO GO ON" becomes "NOT
            // SAVED:", "ONCE MORE TO" and "GO ON".
            const size_t blank = text.rfind(' ', end);
            // A blank at or before the start would give an empty line and no progress; a word
            // longer than the width is cut instead.
            if (blank != std::string::npos && blank > at)
                end = blank;
        }
        lines.push_back(text.substr(at, end - at));
        at = end;
        // The blanks at the break are dropped, so the next line starts with a word. Text left over
        // after `rows` lines is not shown.
        while (at < text.size() && text[at] == ' ')
            ++at;
    }
    return lines;
}

void Print(Game& g, int row, int column, const std::string& text, int colour)
{
    SetTextColour(g, colour);
    MoveTextCursor(g, row, column);
    PrintText(g, text);
}

std::string FramesText(long frames)
{
    // Adding 0.5 rounds to the nearest second; 125 seconds print as 2:05.
    const long seconds = long(double(frames) * double(Pc::FrameNs) / 1e9 + 0.5);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%ld:%02ld", seconds / 60, seconds % 60);
    return std::to_string(frames) + " FRAMES (" + clock + ")";
}

} // namespace

// The pack and the backgrounds read setup_, not the parameter, which has been moved from. Members
// are initialised in the order of their declaration, so setup_ must be declared before both.
Editor::Editor(Game& game, EditorSetup setup)
    : g(game), setup_(std::move(setup)), pack_(setup_.packFolder),
      backgrounds_(BackgroundChoices(setup_.pictureFolders))
{}

void Editor::Run()
{
    DetectMouse(g);
    InitMouse(g);
    SetGraphicsMode(g);
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    // With the DAC black, the title picture and the first drawing of the board stay unseen until
    // the fade in.
    BlackOutDac(g);
    // The game's own pointer, from the title picture.
    LoadScreenImage(g, "title.ark");
    // The pointer must be captured before Compose draws over the title picture.
    CaptureSprite(g, 0, 0, PointerRight, PointerBottom, g.PointerSprite, 1);
    Open(1);
    Compose();
    FadeInFromBlack(g);
    ShowPointer(true);
    for (;;) {
        WaitFrame(g);
        const std::string key = g.pc.ReadKey();
        Int x = 0, y = 0, b = 0;
        ReadMouse(g, x, y, b);
        // The pointer comes off before px_ and py_ change, because it is erased at the place they
        // give. It also has to be gone before a key or click draws.
        ShowPointer(false);
        if (!key.empty() && !Key(key))
            break;
        px_ = std::clamp(int(x), 0, ScreenWidth - 1);
        py_ = std::clamp(int(y), 0, ScreenHeight - 1);
        // Only buttons that were up in the last frame count as pressed: 1 held and 2 added gives b
        // = 3 and pressed = 2.
        const int pressed = b & ~buttons_;
        buttons_ = b;
        // A stroke lasts until its own button is released; other buttons are ignored meanwhile,
        // and so are clicks on the panel.
        if (strokeButtons_ != 0) {
            if ((b & strokeButtons_) != 0) {
                FieldPress(strokeButtons_);
            } else {
                // The whole stroke becomes one undo step, and a stroke that changed nothing leaves
                // none.
                if (strokeChanged_)
                    history_.Push(strokeStart_);
                strokeButtons_ = 0;
                DrawPanel();
            }
        } else if (pressed != 0) {
            if (px_ >= PanelLeft)
                PanelClick(px_, py_, pressed);
            else if (SnapPlace(px_, py_) || board_.BrickAt(px_, py_))
                FieldPress(pressed & 1 ? 1 : pressed & 2 ? 2 : 0);
        }
        ShowPointer(true);
    }
    FadeOutToBlack(g);
}

void Editor::ShowPointer(bool shown)
{
    // Exclusive-or drawing twice erases, so a repeated call with the same state must do nothing.
    if (shown == pointerShown_)
        return;
    pointerShown_ = shown;
    // The game's pointer, drawn by exclusive-or as the title draws it; on the play field the outline
    // of the place a brick would take, over a saved copy of what it covers.
    const int x = std::min(px_, ScreenWidth - 1 - PointerRight),
              y = std::min(py_, ScreenHeight - 1 - PointerBottom);
    if (!shown) {
        // Undone in the reverse order of drawing: the pointer lies over the outline, so it goes
        // first, and then the saved pixels return.
        PutSprite(g, x, y, g.PointerSprite, 1, DrawMode::Xor);
        for (auto it = underOutline_.rbegin(); it != underOutline_.rend(); ++it)
            SetPixel(g, it->x, it->y, it->colour);
        underOutline_.clear();
        return;
    }
    if (const auto place = px_ < PanelLeft ? SnapPlace(px_, py_) : std::nullopt) {
        const int x2 = place->x + BrickWidth - 1, y2 = place->y + BrickHeight - 1;
        // The old colour is read before the outline covers it.
        const auto mark = [&](int px, int py) {
            underOutline_.push_back({px, py, GetPixel(g, px, py)});
            SetPixel(g, px, py, Outline);
        };
        for (int px = place->x; px <= x2; ++px) {
            mark(px, place->y);
            mark(px, y2);
        }
        // The corners were marked with the top and bottom rows, so the sides leave them out.
        for (int py = place->y + 1; py < y2; ++py) {
            mark(place->x, py);
            mark(x2, py);
        }
    }
    PutSprite(g, x, y, g.PointerSprite, 1, DrawMode::Xor);
}

void Editor::Say(std::string text)
{
    message_ = std::move(text);
}

bool Editor::FieldPress(int buttons)
{
    // After a refused file the board is only a stand-by, so nothing may be painted until N or C
    // settles what to start from.
    if (offerEmpty_) {
        Say("N STARTS AN EMPTY BOARD");
        DrawPanel();
        return false;
    }
    if (strokeButtons_ == 0) {
        if (buttons == 0)
            return false;
        strokeButtons_ = buttons;
        strokeChanged_ = false;
        // Kept for the undo step that Run pushes when the button is released.
        strokeStart_ = board_;
        strokeBricks_.clear();
        pendingAction_.clear();
    }
    bool changed = false;
    if (strokeButtons_ & 1) {
        const auto place = SnapPlace(px_, py_);
        if (!place)
            return false;
        EditBrick brick = ToolBrick(tool_);
        brick.x = place->x;
        brick.y = place->y;
        // A stroke paints beside its own bricks, never over them.
        for (const EditBrick& b : strokeBricks_)
            if (b.x < brick.x + BrickWidth && brick.x < b.x + BrickWidth && b.y < brick.y + BrickHeight &&
                brick.y < b.y + BrickHeight)
                return false;
        // Noted even if Put then refuses it, so holding the pointer still does not try the same
        // place every frame.
        strokeBricks_.push_back(brick);
        changed = board_.Put(brick);
        // Nothing is redrawn for this message here; it appears when the stroke ends and Run draws
        // the panel.
        if (!changed && board_.bricks.size() >= size_t(LevelBricks))
            Say("ALL " + std::to_string(LevelBricks) + " BRICKS ARE USED");
    } else {
        changed = board_.EraseAt(px_, py_);
    }
    if (changed) {
        strokeChanged_ = true;
        changed_ = true;
        Compose();
    }
    return changed;
}

void Editor::PanelClick(int x, int y, int pressed)
{
    // Pixels to cells counted from 1: x = 208 is column 27.
    const int row = y / 8 + 1, column = x / 8 + 1;
    const bool left = (pressed & 1) != 0;
    for (int tool = 1; tool <= PaletteTools; ++tool) {
        const Place at = ToolPlace(tool);
        // The area reaches 40 pixels to the right, so a click on the label beside the brick
        // chooses it too.
        if (x >= at.x + FrameLeft && x <= at.x + 40 && y >= at.y + FrameTop && y <= at.y + FrameBottom) {
            tool_ = tool;
            DrawPanel();
            return;
        }
    }
    if (row == NameRow && column <= LeftColumn + 2) {
        // The `s` literal keeps the leading zero character, which a plain C string would end at.
        // The arrows thus share the key path, with its range check and its question about unsaved
        // work.
        Key("\0\x49"s);
    } else if (row == NameRow && column >= LastColumn - 2) {
        Key("\0\x51"s);
    } else if (row == SetRow) {
        CycleSet(left ? 1 : -1);
    } else if (row == BackgroundRow) {
        CycleBackground(left ? 1 : -1);
    } else {
        // Each button answers over five columns, 27 to 31 and 33 to 37, so the two in a row do not
        // meet.
        for (const Button& b : Buttons)
            if (row == b.row && column >= b.column && column < b.column + 5)
                Key(std::string(1, b.key));
    }
}

// Gives false only when the editor is to end, and Run leaves its loop on that.
bool Editor::Key(const std::string& key)
{
    const std::string upper = Upper(key);
    if (key == "\x1b") {
        if (!ConfirmLoss("quit"))
            return true;
        return false;
    }
    if (key == "\0\x49"s || key == "\0\x51"s) {
        const int next = level_ + (key == "\0\x49"s ? -1 : 1);
        // The range is tested first, so no question is asked at either end of the pack. Each
        // direction has its own action name, so a first press one way does not confirm the other.
        if (next >= 1 && next <= PackLevels && ConfirmLoss(key == "\0\x49"s ? "before" : "after")) {
            Open(next);
            Compose();
        }
        return true;
    }
    // Other keys of more than one character have no command.
    if (upper.size() != 1)
        return true;
    const char c = upper[0];
    // Any other command withdraws an open question. N and C must keep it, since their second press
    // is the answer.
    if (c != 'N' && c != 'C' && c != 'P' && c != 'B')
        pendingAction_.clear();
    // Where offerEmpty_ is set, C and N skip the question, because there is no opened board to
    // lose.
    if (c >= '1' && c < '1' + PaletteTools)
        tool_ = c - '0';
    else if (c == 'U' || c == 26) // Ctrl+Z too
        Undo();
    else if (c == 'R' || c == 25) // Ctrl+Y too
        Redo();
    else if (c == 'S')
        Save();
    else if (c == 'K')
        CycleSet(1);
    else if (c == 'G')
        CycleBackground(1);
    else if (c == 'P')
        Play();
    else if (c == 'B')
        RunBot();
    else if (c == 'C' && (offerEmpty_ || ConfirmLoss("copy")))
        CopyShipped();
    else if (c == 'N' && (offerEmpty_ || ConfirmLoss("new"))) {
        // The cleared board can be brought back with undo; an empty one is not worth a step.
        if (!board_.bricks.empty())
            history_.Push(board_);
        board_.bricks.clear();
        changed_ = true;
        offerEmpty_ = false;
        Say("AN EMPTY BOARD");
        Compose();
    }
    DrawPanel();
    return true;
}

bool Editor::ConfirmLoss(const std::string& action)
{
    // Passes at once when nothing is unsaved, or when the same action is asked for a second time.
    // Asking for "quit" and then "new" asks again, as the names differ.
    if (!changed_ || pendingAction_ == action) {
        pendingAction_.clear();
        return true;
    }
    pendingAction_ = action;
    Say("NOT SAVED: ONCE MORE TO GO ON");
    DrawPanel();
    return false;
}

void Editor::Change(const EditLevel& next)
{
    // An equal board makes no undo step and does not count as unsaved work.
    if (next == board_)
        return;
    history_.Push(board_);
    board_ = next;
    changed_ = true;
    Compose();
}

void Editor::Undo()
{
    Restore(history_.Undo(board_), "NOTHING TO UNDO");
}

void Editor::Redo()
{
    Restore(history_.Redo(board_), "NOTHING TO REDO");
}

void Editor::Restore(std::optional<EditLevel> board, const char* none)
{
    if (board) {
        board_ = std::move(*board);
        // Set without comparing with the file, so undoing back to the saved board still counts as
        // unsaved.
        changed_ = true;
        Compose();
    } else {
        Say(none);
    }
}

void Editor::CycleSet(int step)
{
    EditLevel next = board_;
    // The clamp brings a set from outside 0..9 into range, and adding 10 keeps the remainder from
    // being negative: 0 - 1 gives 9, and 9 + 1 gives 0.
    next.set = ((std::clamp(next.set, 0, 9) + step) % 10 + 10) % 10;
    Change(next);
    DrawPanel();
}

void Editor::CycleBackground(int step)
{
    if (backgrounds_.empty())
        return;
    const auto at = std::find_if(backgrounds_.begin(), backgrounds_.end(),
                                 [&](const std::string& n) { return Upper(n) == Upper(board_.background); });
    const long n = long(backgrounds_.size());
    // A background not in the list leads to the first one. Adding n lets a step back from the
    // first reach the last: with 5 names, (0 - 1 + 5) % 5 = 4.
    const long k = at == backgrounds_.end() ? 0 : ((at - backgrounds_.begin()) + step + n) % n;
    EditLevel next = board_;
    next.background = backgrounds_[size_t(k)];
    Change(next);
    DrawPanel();
}

void Editor::Open(int level)
{
    // The number changes even if the file is refused, so the editor can still move on to the next
    // level. The history goes because its boards belong to the level before.
    level_ = level;
    history_.Clear();
    changed_ = false;
    offerEmpty_ = false;
    pendingAction_.clear();
    const std::string name = LevelFileNameFor(level);
    EditLevel empty;
    // If the default background is not among the choices, a new board takes the first that is.
    if (std::find(backgrounds_.begin(), backgrounds_.end(), empty.background) == backgrounds_.end() &&
        !backgrounds_.empty())
        empty.background = backgrounds_.front();
    // Sets an empty board but also offerEmpty_, so the refused file cannot be overwritten by a
    // save until N or C is chosen.
    const auto refuse = [&](const std::string& why) {
        Tell(std::cerr, "blxedit", name + ": " + why);
        Say(Upper(name) + ": " + why + ". N: START FROM AN EMPTY BOARD");
        board_ = empty;
        offerEmpty_ = true;
    };
    std::optional<std::vector<uint8_t>> file;
    try {
        file = pack_.Read(level, LevelRecordBytes);
    } catch (const FileError& e) {
        refuse(e.reason);
        return;
    }
    // No file is no failure: the level is simply new, and editing may start at once.
    if (!file) {
        board_ = empty;
        Say(name + ": A NEW LEVEL");
        return;
    }
    if (const auto why = RefusalOf(*file)) {
        refuse(*why);
        return;
    }
    // RefusalOf has already made sure that the file holds a whole record, so the result can be
    // dereferenced.
    EditLevel opened = BoardOf(*LevelFromFile(*file));
    if (!g.pc.Files().Exists(opened.background)) {
        refuse("its background " + opened.background + " is in neither the pack nor the data set");
        return;
    }
    board_ = std::move(opened);
    Say(name + " OPENED");
}

// The data set's level of the same number on the board, to start from; saving puts it in the pack.
void Editor::CopyShipped()
{
    const std::string name = LevelFileNameFor(level_);
    std::optional<std::vector<uint8_t>> file;
    try {
        file = ReadRegularFile(LevelFileIn(setup_.dataFolder, level_), LevelRecordBytes);
    } catch (const FileError& e) {
        Say("THE GAME'S " + name + ": " + e.reason);
        return;
    }
    // A missing file and an unplayable one end in the same message, and the board stays as it was.
    const auto why = file ? RefusalOf(*file) : std::optional<std::string>("not in the data set");
    if (why) {
        Say("THE GAME'S " + name + ": " + *why);
        return;
    }
    // Goes through Change, so undo brings back the board that the copy replaces.
    Change(BoardOf(*LevelFromFile(*file)));
    offerEmpty_ = false;
    Say("THE GAME'S " + name + ": S SAVES IT IN THE PACK");
}

void Editor::Save()
{
    const std::string name = LevelFileNameFor(level_);
    if (offerEmpty_) {
        Say("N STARTS AN EMPTY BOARD");
        return;
    }
    const LevelRecord record = board_.Record();
    // The record is checked before the pack is touched; only the first problem is shown.
    if (const auto problems = CheckLevel(record); !problems.empty()) {
        Tell(std::cerr, "blxedit", name + " not saved: " + problems.front());
        Say("NOT SAVED: " + Upper(problems.front()));
        return;
    }
    try {
        pack_.Write(level_, LevelFile(record));
    } catch (const FileError& e) {
        Tell(std::cerr, "blxedit", e.what());
        Say("NOT SAVED: " + e.reason);
        return;
    }
    // Reached only after the write succeeded, so a failed save still counts as unsaved. The undo
    // history stays.
    changed_ = false;
    Say(name + (pack_.Folder() ? " SAVED" : " KEPT FOR THIS RUN"));
}

void Editor::Play()
{
    // Taken off while its place and saved pixels still match the screen; play draws over both.
    ShowPointer(false);
    FadeOutToBlack(g);
    const TrialResult r = PlayLevel(g, level_, board_.File());
    // A button still held from play is no press in the editor.
    Int x = 0, y = 0, b = 0;
    ReadMouse(g, x, y, b);
    buttons_ = b;
    lastPlay_ = r;
    played_ = true;
    // The mode, the palette and the board are set up again after play, under a black DAC, so that
    // only the fade in shows the finished screen. Run puts the pointer back at the end of its
    // pass.
    SetGraphicsMode(g);
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    BlackOutDac(g);
    Say(r.cleared ? "CLEARED IN " + FramesText(r.frames)
                  : "LEFT AFTER " + FramesText(r.frames) + ", " + std::to_string(r.bricksLeft) + " TO CLEAR");
    Compose();
    FadeInFromBlack(g);
}

void Editor::RunBot()
{
    // Runs on a machine of its own from the setup, so the editor's screen is not redrawn here;
    // BotFrameLimit is passed to bound the trial.
    lastBot_ = BotPlay(setup_.botMachine, level_, board_.File(), BotFrameLimit);
    botRan_ = true;
    Say(lastBot_.cleared
            ? "BOT: CLEARED IN " + FramesText(lastBot_.frames)
            : "BOT: " + std::to_string(lastBot_.bricksLeft) + " LEFT AFTER " + FramesText(lastBot_.frames));
}

void Editor::Compose()
{
    // The pointer's state is kept and restored, so callers may draw with it on or off. Putting it
    // back saves the new pixels beneath the outline.
    const bool shown = pointerShown_;
    ShowPointer(false);
    // The board as DrawBoard lays it: the set's sprites cut from the sheet, the background over the
    // sheet, every entry drawn in order.
    g.BrickSet = Int(board_.set);
    CutLevelSprites(g);
    LoadScreenImage(g, board_.background);
    for (const EditBrick& b : board_.bricks)
        PutSprite(g, b.x, b.y, g.BrickSprites, b.type, DrawMode::Opaque);
    DrawPanel();
    ShowPointer(shown);
}

void Editor::DrawPanel()
{
    // When Compose calls this the pointer is already off, so both calls here do nothing and
    // Compose restores it.
    const bool shown = pointerShown_;
    ShowPointer(false);
    // The whole panel is cleared first, or longer texts from the last drawing would show behind
    // shorter ones.
    FillBox(g, PanelLeft, 0, ScreenWidth - 1, ScreenHeight - 1, PanelBack);
    DrawLine(g, PanelLeft, 0, PanelLeft, ScreenHeight - 1, Frame);
    Print(g, TitleRow, LeftColumn + 1, "LEVEL EDITOR", Heading);
    Print(g, NameRow, LeftColumn, "<", Text);
    Print(g, NameRow, LeftColumn + 2, LevelFileNameFor(level_) + (changed_ ? "*" : " "), Text);
    Print(g, NameRow, LastColumn, ">", Text);
    for (int tool = 1; tool <= PaletteTools; ++tool) {
        const Place at = ToolPlace(tool);
        // Tools 6 and 7 show the same image, since steel is the last type again; only the labels
        // tell them apart.
        PutSprite(g, at.x, at.y, g.BrickSprites, ToolBrick(tool).type, DrawMode::Opaque);
        MoveTextCursor(g, at.y / 8 + 2, at.x / 8 + 4); // the text row the brick lies on
        SetTextColour(g, tool == tool_ ? Selected : Dim);
        PrintText(g, ToolLabel(tool));
        if (tool == tool_) {
            const int left = at.x + FrameLeft, top = at.y + FrameTop;
            const int right = at.x + FrameRight, bottom = at.y + FrameBottom;
            DrawLine(g, left, top, right, top, Selected);
            DrawLine(g, left, bottom, right, bottom, Selected);
            DrawLine(g, left, top, left, bottom, Selected);
            DrawLine(g, right, top, right, bottom, Selected);
        }
    }
    Print(g, SetRow, LeftColumn, "SET " + std::to_string(board_.set), Text);
    Print(g, BackgroundRow, LeftColumn, "BG " + board_.background, Text);
    Print(g, UsedRow, LeftColumn,
          "BRICKS " + std::to_string(board_.bricks.size()) + "/" + std::to_string(LevelBricks), Text);
    Print(g, ClearRow, LeftColumn, "TO CLEAR " + std::to_string(board_.BricksToClear()), Text);
    for (const Button& b : Buttons)
        Print(g, b.row, b.column, b.label, Heading);
    // Wrapped to 14 columns and 5 rows, 21 to 25, the last of the screen.
    const auto lines = Wrap(message_, size_t(PanelColumns), size_t(MessageRows));
    for (size_t k = 0; k < lines.size(); ++k)
        Print(g, MessageRow + int(k), LeftColumn, lines[k], Text);
    ShowPointer(shown);
}

// Builds the editor's state as one JSON object by hand; names and the message go through JsonText
// so that quotes or control characters cannot break it.
std::string Editor::Dump() const
{
    std::string bricks;
    // Each brick is written as x, y, type and hard, in the order of the level's entries.
    for (const EditBrick& b : board_.bricks)
        bricks += std::string(bricks.empty() ? "" : ", ") + "[" + std::to_string(b.x) + ", " +
                  std::to_string(b.y) + ", " + std::to_string(b.type) + ", " + std::to_string(b.hard) + "]";
    std::string out = "{\n";
    out += "  \"level\": " + JsonText(LevelFileNameFor(level_)) + ",\n";
    out += "  \"tool\": " + std::to_string(tool_) + ",\n";
    out += "  \"set\": " + std::to_string(board_.set) + ",\n";
    out += "  \"background\": " + JsonText(board_.background) + ",\n";
    out += "  \"bricks\": [" + bricks + "],\n";
    out += "  \"used\": " + std::to_string(board_.bricks.size()) + ",\n";
    out += "  \"toClear\": " + std::to_string(board_.BricksToClear()) + ",\n";
    out += "  \"changed\": " + std::string(changed_ ? "true" : "false") + ",\n";
    out += "  \"undo\": " + std::to_string(history_.UndoSteps()) + ",\n";
    out += "  \"redo\": " + std::to_string(history_.RedoSteps()) + ",\n";
    out += "  \"message\": " + JsonText(message_) + ",\n";
    // A trial that has not been run is null, which sets it apart from one that ended with 0
    // frames.
    const auto trial = [](bool ran, const TrialResult& r) {
        return ran ? "{\"cleared\": " + std::string(r.cleared ? "true" : "false") +
                         ", \"frames\": " + std::to_string(r.frames) +
                         ", \"left\": " + std::to_string(r.bricksLeft) + "}"
                   : std::string("null");
    };
    out += "  \"played\": " + trial(played_, lastPlay_) + ",\n";
    out += "  \"bot\": " + trial(botRan_, lastBot_) + "\n}\n";
    return out;
}

} // namespace blx
