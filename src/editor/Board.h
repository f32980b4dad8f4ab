// The level editor's board: the bricks a level maker has placed, the brick set and the background,
// turned into a level record and back; the places bricks snap to; and the history for undo and redo.
// No Game and no Pc: the editor's screen (editor/Editor.h) draws and works this.
#pragma once
#include "formats/LevelCheck.h"
#include "formats/LevelRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace blx {

struct EditBrick
{
    int x = 0, y = 0; // top-left on the screen
    int type = 1;     // 1..BrickTypes
    int hard = 0;     // 1: never breaks
    bool operator==(const EditBrick&) const = default;
};

// What the palette offers: the six brick types, breakable, then steel (the last type, never breaks).
inline constexpr int PaletteTools = BrickTypes + 1;
EditBrick ToolBrick(int tool); // tool 1..PaletteTools

// The places a brick snaps to: every 10 pixels across and down, from the first place on which eight
// bricks fill the play field's width, down to the lowest a brick may lie.
inline constexpr int RowBricks = 8, SnapStep = 10;
inline constexpr int SnapLeft = FieldLeft + (FieldRight - FieldLeft + 1 - RowBricks * BrickWidth) / 2;
inline constexpr int SnapTop = FieldTop;
inline constexpr int SnapRight =
    FieldRight - (BrickWidth - 1) - (FieldRight - (BrickWidth - 1) - SnapLeft) % SnapStep;
inline constexpr int SnapBottom =
    LowestBrickBottom - (BrickHeight - 1) - (LowestBrickBottom - (BrickHeight - 1) - SnapTop) % SnapStep;
// The place a brick drawn at the pointer (x, y) takes: its middle nearest the pointer; nothing when the
// pointer is off the play field.
std::optional<Place> SnapPlace(int x, int y);

struct EditLevel
{
    std::vector<EditBrick> bricks; // at most LevelBricks, in the order of the level's entries
    int set = 1;
    std::string background = "bg01.ark";
    bool operator==(const EditLevel&) const = default;

    // The breakable bricks a ball can reach: the level's count of bricks to clear.
    int BricksToClear() const;
    // The brick under the pixel, the last drawn first; nothing when there is none.
    std::optional<size_t> BrickAt(int x, int y) const;
    // Puts the brick at its place: a brick there of another kind is replaced, bricks it would overlap
    // are taken away. False when nothing changed, or when all LevelBricks entries are used.
    bool Put(const EditBrick& brick);
    // Takes away the brick under the pixel; false when there is none.
    bool EraseAt(int x, int y);

    // The record: the bricks first, the entries left over parked on the side panel's steel legend.
    LevelRecord Record() const;
    std::vector<uint8_t> File() const;
};

// The board a level record holds: the entries on the play field side are its bricks; those on the side
// panel are spare entries and are left out.
EditLevel BoardOf(const LevelRecord& record);
// Why the game would refuse to play the file (it stops on it), or nothing when it plays it. The
// background's presence is checked by the caller, who knows the folders.
std::optional<std::string> RefusalOf(std::span<const uint8_t> file);

// Undo and redo: the boards before and after each change.
class EditHistory
{
public:
    // Keeps the board as it was before a change.
    void Push(const EditLevel& before);
    // The board before the last change; `now` goes onto the redo list. Nothing when there is none.
    std::optional<EditLevel> Undo(const EditLevel& now);
    std::optional<EditLevel> Redo(const EditLevel& now);
    void Clear();
    size_t UndoSteps() const { return undo_.size(); }
    size_t RedoSteps() const { return redo_.size(); }

private:
    static constexpr size_t Depth = 200;
    static std::optional<EditLevel> Step(std::vector<EditLevel>& from, std::vector<EditLevel>& to,
                                         const EditLevel& now);
    std::vector<EditLevel> undo_, redo_;
};

} // namespace blx
