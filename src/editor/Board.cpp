/*
 * Keeps the editor's board as a list of bricks and turns it into a fixed-size level record and
 * back. A pointer position becomes a snapped place, Put and EraseAt change the list there, and
 * Record writes it out with the unused entries filled by spare bricks. RefusalOf looks over a file
 * before BoardOf takes its record. EditHistory holds whole boards on two lists, and undo and redo
 * move them from one to the other.
 */
#include "editor/Board.h"

#include "formats/Names.h"
#include "formats/ScreenImage.h"

#include <algorithm>

namespace blx {
namespace {

bool Overlap(const EditBrick& a, const EditBrick& b)
{
    // The comparisons are strict, so bricks that only touch at an edge do not overlap.
    return a.x < b.x + BrickWidth && b.x < a.x + BrickWidth && a.y < b.y + BrickHeight &&
           b.y < a.y + BrickHeight;
}

// The nearest of the steps from `first` to `last` to `v`.
int Snap(int v, int first, int last)
{
    // Half a step is added so that the division rounds to the nearest: 14 past `first` gives step
    // 1, 15 gives step 2. The clamp catches places beyond either end.
    const int k = (v - first + SnapStep / 2) / SnapStep;
    return std::clamp(first + k * SnapStep, first, last);
}

std::string Field(int value, size_t width)
{
    // A value FieldText gives no text for becomes blanks, so the field keeps its width.
    return FieldText(value, int(width)).value_or(std::string(width, ' '));
}

} // namespace

EditBrick ToolBrick(int tool)
{
    if (tool == PaletteTools)
        return {0, 0, BrickTypes, 1};
    return {0, 0, std::clamp(tool, 1, BrickTypes), 0};
}

std::optional<Place> SnapPlace(int x, int y)
{
    if (x < FieldLeft || x > FieldRight || y < FieldTop || y > LowestBrickBottom)
        return std::nullopt;
    // Half a brick is taken off first, since a place is a top-left corner and the pointer marks
    // the middle.
    return Place{Snap(x - BrickWidth / 2, SnapLeft, SnapRight),
                 Snap(y - BrickHeight / 2, SnapTop, SnapBottom)};
}

int EditLevel::BricksToClear() const
{
    return int(std::count_if(bricks.begin(), bricks.end(),
                             [](const EditBrick& b) { return b.hard == 0 && b.x < UnreachableLeft; }));
}

std::optional<size_t> EditLevel::BrickAt(int x, int y) const
{
    // Backwards, because later bricks are drawn over earlier ones. The test comes before the
    // decrement takes effect, so an empty list ends at once.
    for (size_t k = bricks.size(); k-- > 0;) {
        const EditBrick& b = bricks[k];
        if (x >= b.x && x < b.x + BrickWidth && y >= b.y && y < b.y + BrickHeight)
            return k;
    }
    return std::nullopt;
}

bool EditLevel::Put(const EditBrick& brick)
{
    // The new list is built aside, so a refusal leaves the board as it was.
    std::vector<EditBrick> kept;
    bool replaced = false;
    for (const EditBrick& b : bricks)
        if (b.x == brick.x && b.y == brick.y) {
            kept.push_back(brick); // the same place keeps its entry
            replaced = true;
        } else if (!Overlap(b, brick)) {
            kept.push_back(b);
        }
    // The count is taken after overlapped bricks are gone, so a full board still accepts a brick
    // that displaces another.
    if (!replaced) {
        if (kept.size() >= size_t(LevelBricks))
            return false;
        kept.push_back(brick);
    }
    if (kept == bricks)
        return false;
    bricks = std::move(kept);
    return true;
}

bool EditLevel::EraseAt(int x, int y)
{
    const auto k = BrickAt(x, y);
    if (!k)
        return false;
    bricks.erase(bricks.begin() + std::ptrdiff_t(*k));
    return true;
}

LevelRecord EditLevel::Record() const
{
    LevelRecord r;
    r.bytes.fill(' ');
    for (int i = 1; i <= LevelBricks; ++i) {
        // Spare entries are hard, so they add nothing to the bricks to clear.
        const EditBrick b = size_t(i) <= bricks.size() ? bricks[size_t(i - 1)]
                                                       : EditBrick{SparePlace.x, SparePlace.y, SpareType, 1};
        const size_t at = BrickFieldOffset(i);
        r.Put(at, Field(b.x, BrickXSize));
        r.Put(at + 3, Field(b.y, BrickYSize));
        r.Put(at + 6, Field(b.type, BrickTypeSize));
        r.Put(at + 7, Field(b.hard, BrickHardSize));
    }
    r.Put(CountOffset, Field(BricksToClear(), CountSize));
    // The name is cut or padded with blanks to exactly NameSize characters.
    std::string name = background.substr(0, NameSize);
    name.resize(NameSize, ' ');
    r.Put(NameOffset, name);
    r.Put(SetOffset, Field(set, SetSize));
    return r;
}

std::vector<uint8_t> EditLevel::File() const
{
    return LevelFile(Record());
}

EditLevel BoardOf(const LevelRecord& record)
{
    EditLevel level;
    level.bricks.clear();
    for (int i = 1; i <= LevelBricks; ++i)
        if (record.BrickX(i) < UnreachableLeft)
            level.bricks.push_back(
                {record.BrickX(i), record.BrickY(i), record.BrickType(i), record.BrickHard(i)});
    level.set = record.Set();
    level.background = record.BackgroundName();
    return level;
}

std::optional<std::string> RefusalOf(std::span<const uint8_t> file)
{
    const auto record = LevelFromFile(file);
    if (!record)
        return "holds " + std::to_string(file.size()) + " bytes, less than one level (" +
               std::to_string(LevelRecordBytes) + ")";
    // Every entry is checked, the spare ones included, and the first problem found is the one
    // reported.
    for (int i = 1; i <= LevelBricks; ++i) {
        const int x = record->BrickX(i), y = record->BrickY(i), type = record->BrickType(i);
        const std::string brick = "brick " + std::to_string(i);
        if (type < 1 || type > BrickTypes)
            return brick + " has type " + std::to_string(type) + " (not 1.." + std::to_string(BrickTypes) +
                   ")";
        if (x < 0 || x > ScreenWidth - BrickWidth || y < 0 || y > ScreenHeight - BrickHeight)
            return brick + " at " + std::to_string(x) + "," + std::to_string(y) +
                   " does not lie wholly on the screen";
    }
    if (!IsPlainName(record->BackgroundName()))
        return "the background \"" + record->BackgroundName() + "\" is not a plain file name";
    return std::nullopt;
}

void EditHistory::Push(const EditLevel& before)
{
    undo_.push_back(before);
    if (undo_.size() > Depth)
        undo_.erase(undo_.begin());
    // A new change starts from this board, so the boards undone before it no longer follow.
    redo_.clear();
}

// Takes the last board of `from`, keeping `now` on `to` for the way back.
std::optional<EditLevel> EditHistory::Step(std::vector<EditLevel>& from, std::vector<EditLevel>& to,
                                           const EditLevel& now)
{
    // With nothing to take, `now` is not stored either. Otherwise one board leaves and one
    // arrives, so both lists together never outgrow Depth.
    if (from.empty())
        return std::nullopt;
    EditLevel board = std::move(from.back());
    from.pop_back();
    to.push_back(now);
    return board;
}

std::optional<EditLevel> EditHistory::Undo(const EditLevel& now)
{
    return Step(undo_, redo_, now);
}

std::optional<EditLevel> EditHistory::Redo(const EditLevel& now)
{
    return Step(redo_, undo_, now);
}

void EditHistory::Clear()
{
    undo_.clear();
    redo_.clear();
}

} // namespace blx
