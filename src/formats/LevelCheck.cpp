/*
 * Collects the problems of a level as lines of text instead of stopping at the first. CheckLevel
 * goes from the raw fields to each brick's type, flag and place, then to the count of breakable
 * bricks. Last it floods the positions a ball can get to and looks for a reached one at each
 * breakable brick. Only bricks left of UnreachableLeft take part in the count and the flood; the
 * others are held to the rules for spare entries.
 */
#include "formats/LevelCheck.h"

#include "formats/Names.h"
#include "formats/Numbers.h"
#include "formats/ScreenImage.h"
#include "formats/SpriteSheetFile.h"

#include <algorithm>
#include <cstdint>

namespace blx {
namespace {

struct Rect
{
    int x1, y1, x2, y2;
    // Edges are inclusive: an x2 of 39 is clear of an x1 of 40, but two edges both at 40 meet.
    bool Overlaps(const Rect& o) const { return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2; }
};

Rect BrickRect(int x, int y)
{
    return {x, y, x + BrickWidth - 1, y + BrickHeight - 1};
}

} // namespace

int ReachableBreakable(const LevelRecord& l)
{
    int n = 0;
    for (int i = 1; i <= LevelBricks; ++i)
        if (l.BrickX(i) < UnreachableLeft && l.BrickHard(i) == 0)
            ++n;
    return n;
}

std::vector<std::string> CheckLevel(const LevelRecord& l)
{
    std::vector<std::string> problems;
    auto brickName = [](int i) { return "brick " + std::to_string(i); };
    auto fieldOk = [&](size_t offset, size_t size, const std::string& what) {
        // A bad field is only noted. The checks below go on with the number read from it, so one
        // bad field can lead to several lines.
        if (!IsPlainNumber(l.Field(offset, size)))
            problems.push_back(what + ": field '" + l.Field(offset, size) + "' is not a number");
    };
    for (int i = 1; i <= LevelBricks; ++i) {
        size_t at = BrickFieldOffset(i);
        fieldOk(at, 3, brickName(i) + " x");
        fieldOk(at + 3, 3, brickName(i) + " y");
        fieldOk(at + 6, 1, brickName(i) + " type");
        fieldOk(at + 7, 1, brickName(i) + " hard flag");
    }
    fieldOk(CountOffset, 2, "count");
    fieldOk(SetOffset, 1, "set");
    if (!SetCell(l.Set()))
        problems.push_back("set " + std::to_string(l.Set()) + " is not 0..9");
    std::string bg = l.BackgroundName();
    if (!blx::IsPlainName(bg))
        problems.push_back("background name '" + bg + "' is not a plain file name");

    std::vector<Rect> reachable;
    std::vector<int> reachableIndex;
    const Rect lives{LifeSlotX(1), LifeSlotY, LifeSlotX(LifeSlots) + LifeSlotWidth - 1,
                     LifeSlotY + LifeSlotHeight - 1};
    for (int i = 1; i <= LevelBricks; ++i) {
        int x = l.BrickX(i), y = l.BrickY(i), t = l.BrickType(i), h = l.BrickHard(i);
        std::string b = brickName(i) + " at " + std::to_string(x) + "," + std::to_string(y);
        if (t < 1 || t > BrickTypes)
            problems.push_back(b + ": type " + std::to_string(t) + " is not 1.." +
                               std::to_string(BrickTypes));
        if (h != 0 && h != 1)
            problems.push_back(b + ": hard flag " + std::to_string(h) + " is not 0 or 1");
        if (x < 0 || x > ScreenWidth - BrickWidth || y < 0 || y > ScreenHeight - BrickHeight) {
            problems.push_back(b + ": not wholly on the screen");
            // A brick off the screen skips the placement tests and stays out of `reachable`, so it
            // draws no overlap lines.
            continue;
        }
        Rect r = BrickRect(x, y);
        if (x < UnreachableLeft) {
            if (x < FieldLeft || x + BrickWidth - 1 > FieldRight || y < FieldTop ||
                y + BrickHeight - 1 > LowestBrickBottom)
                problems.push_back(b + ": reachable but not inside the play field");
            if (h == 1 && y + BrickHeight > PaddleRow - SteelClearance)
                problems.push_back(b + ": steel less than " + std::to_string(SteelClearance) +
                                   " pixels above the paddle's row");
            // The list holds only earlier bricks, so each overlapping pair is reported once, under
            // the higher number.
            for (size_t k = 0; k < reachable.size(); ++k)
                if (reachable[k].Overlaps(r))
                    problems.push_back(b + ": overlaps brick " + std::to_string(reachableIndex[k]));
            reachable.push_back(r);
            reachableIndex.push_back(i);
        } else {
            if (y < FieldTop)
                problems.push_back(b + ": spare entry over the top bar");
            if (r.Overlaps(lives))
                problems.push_back(b + ": spare entry over the life icons");
        }
    }
    int breakable = ReachableBreakable(l);
    if (l.Count() != breakable)
        problems.push_back("count " + std::to_string(l.Count()) + " but " + std::to_string(breakable) +
                           " breakable bricks in reach");
    // A count of 0 agrees with 0 breakable bricks in the test above, so this case needs its own
    // line.
    if (breakable == 0)
        problems.push_back("no breakable brick to clear");

    // Flood the ball's top-left positions from the paddle row, with unbreakable bricks as walls.
    constexpr int W = RightWall - LeftWall + 1,
                  H = BallLostBelow - Ceiling + 1; // where a ball's top-left goes
    // One byte per position, row by row, in grid coordinates: x counts from LeftWall, y from
    // Ceiling.
    std::vector<uint8_t> state(size_t(W * H), 0);  // 0 open, 1 wall, 2 reached
    std::vector<Rect> walls;
    for (int i = 1; i <= LevelBricks; ++i) {
        int x = l.BrickX(i), y = l.BrickY(i);
        // blocked() compares these grown edges strictly with the ball's top-left plus 2. Steel at
        // x 100 gives edges 97 and 123, so cx 98..122 is blocked, which is top-lefts 96..120.
        if (x < UnreachableLeft && l.BrickHard(i) != 0)
            walls.push_back({x - 3, y - 3, x + 23, y + 13});
    }
    auto blocked = [&](int bx, int by) {
        int cx = bx + 2, cy = by + 2;
        for (const Rect& r : walls)
            if (r.x1 < cx && cx < r.x2 && r.y1 < cy && cy < r.y2)
                return true;
        return false;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            state[size_t(y * W + x)] = blocked(x + LeftWall, y + Ceiling) ? 1 : 0;
    std::vector<int> stack;
    // Every open position of the rest row is a start. Marking a position as it is pushed, here and
    // below, keeps it from entering the stack twice.
    for (int x = 0; x < W; ++x)
        if (state[size_t((BallRestRow - Ceiling) * W + x)] == 0) {
            state[size_t((BallRestRow - Ceiling) * W + x)] = 2;
            stack.push_back((BallRestRow - Ceiling) * W + x);
        }
    while (!stack.empty()) {
        int p = stack.back();
        stack.pop_back();
        int x = p % W, y = p / W;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            int nx = x + s[0], ny = y + s[1];
            if (nx < 0 || ny < 0 || nx >= W || ny >= H || state[size_t(ny * W + nx)] != 0)
                continue;
            state[size_t(ny * W + nx)] = 2;
            stack.push_back(ny * W + nx);
        }
    }
    for (int i = 1; i <= LevelBricks; ++i) {
        int x = l.BrickX(i), y = l.BrickY(i);
        if (x >= UnreachableLeft || l.BrickHard(i) != 0)
            continue;
        bool hit = false;
        // Looks for a reached position in the same span that steel at this place would block: x -
        // 4 to x + 20 and y - 4 to y + 10. The 24 and 14 shift to grid coordinates as LeftWall and
        // Ceiling do above, so they must change together. The clamps keep the index inside the
        // grid.
        for (int by = std::max(0, y - 4 - 14); by <= std::min(H - 1, y + 10 - 14) && !hit; ++by)
            for (int bx = std::max(0, x - 4 - 24); bx <= std::min(W - 1, x + 20 - 24) && !hit; ++bx)
                hit = state[size_t(by * W + bx)] == 2;
        if (!hit)
            problems.push_back(brickName(i) + " at " + std::to_string(x) + "," + std::to_string(y) +
                               ": walled in, no ball can reach it");
    }
    return problems;
}

} // namespace blx
