// The level editor's screen: the board as the game draws it on the left, the tools on the side panel,
// worked with the mouse and the keys, frame by frame on the game's display services.
//
// Mouse: the left button places the chosen brick on the play field (drag to paint), the right button
// takes bricks away (drag to erase); on the panel the left button picks a brick or presses a button,
// and on the set and background rows the left button goes to the next, the right to the one before.
// Keys: 1..7 the palette, U undo, R redo, P play, B the bot, S save, N an empty board, C the data
// set's level of the same number, K and G the next brick set and background, PgUp and PgDn the level
// before and after, Esc quits.
#pragma once
#include "editor/Board.h"
#include "editor/Pack.h"
#include "editor/Trial.h"
#include "state/Game.h"

#include <string>
#include <vector>

namespace blx {

struct EditorSetup
{
    std::optional<std::filesystem::path> packFolder;   // nothing: saves are kept for the run
    std::vector<std::filesystem::path> pictureFolders; // where backgrounds are looked for
    std::filesystem::path dataFolder;                  // the data set's levels, to start from
    MachineConfig botMachine;                          // the machine the bot plays on
};

class Editor
{
public:
    Editor(Game& g, EditorSetup setup);
    // Runs the editor until the level maker quits.
    void Run();
    // The editor's state as JSON, for the script command `state`.
    std::string Dump() const;

private:
    void Open(int level);
    void CopyShipped();
    void Save();
    void Compose();
    void DrawPanel();
    void Say(std::string text);
    void Change(const EditLevel& next);
    void Undo();
    void Redo();
    // Puts the board undone or redone in place; says `none` when there was none.
    void Restore(std::optional<EditLevel> board, const char* none);
    void Play();
    void RunBot();
    void CycleSet(int step);
    void CycleBackground(int step);
    bool ConfirmLoss(const std::string& action);
    void ShowPointer(bool shown);
    void PanelClick(int x, int y, int buttons);
    bool FieldPress(int buttons);
    // A key: false when the editor ends.
    bool Key(const std::string& key);

    Game& g;
    EditorSetup setup_;
    Pack pack_;
    std::vector<std::string> backgrounds_;
    EditLevel board_;
    EditHistory history_;
    int level_ = 1;
    int tool_ = 1;
    bool changed_ = false;
    std::string message_;
    std::string pendingAction_; // an action asked once that would lose changes
    bool offerEmpty_ = false;   // the level could not be opened: N starts it empty
    // The pointer and the stroke under way.
    int px_ = 160, py_ = 100, buttons_ = 0;
    bool pointerShown_ = false;
    struct Pixel
    {
        int x, y, colour;
    };
    std::vector<Pixel> underOutline_;
    int strokeButtons_ = 0;
    bool strokeChanged_ = false;
    EditLevel strokeStart_;
    std::vector<EditBrick> strokeBricks_;
    TrialResult lastBot_, lastPlay_;
    bool botRan_ = false, played_ = false;
};

} // namespace blx
