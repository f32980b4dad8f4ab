// Every shipped level can be finished: each one is played to its end in a headless game on the real
// data set by a simple paddle controller, within a fixed budget of frames.
//
// The controller plays as a player with a perfect eye would. It follows the ball that comes down
// next and meets it with the paddle; the paddle only ever sends a ball back up on its own diagonal,
// so the one choice it has is the sideways boost, given by how fast the paddle moves at the touch
// (none, 2 or 4), and the frame of the touch while the ball is low. It traces every such choice on a
// copy of the flight rules and takes the one that breaks a brick soonest, looking two bounces ahead;
// when none does, it takes one of them in a fixed pseudo-random order. It sends a ball off the paddle
// from the place whose flight breaks a brick soonest, keeps clear of the capsules that leave the
// level, keeps its lives topped up, and when no ball has come down for a long while it gives one up
// with X.
#include "Harness.h"
#include "flow/Flow.h"
#include "play/Play.h"
#include "state/Seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace blx {
namespace {

namespace fs = std::filesystem;

constexpr int FrameBudget = 20'000; // frames of play per level
constexpr int EscapeFrames = 3'000; // no ball low for this long: one is given up
constexpr int MaxFlight = 1'500;    // the longest flight the controller traces

// --- The flight of a ball, as the game moves and turns it.

// The play field's walls, floor and paddle are the game's own (formats/PlayField.h).

struct Ball
{
    int x, y, left, up, boost;
};

struct Board
{
    struct Brick
    {
        int x, y;
        bool hard;
    };
    std::vector<Brick> bricks; // the standing ones, in entry order
    int speed = 2;
    bool floor = false;
};

enum class Event
{
    None,
    Breaks,
    Lost
};

// One frame: the move with the bottom, floor, ceiling and walls, then the brick check.
Event Step(Ball& b, const Board& board)
{
    const int s = board.speed, dx = b.boost + s;
    b.x += b.left ? -dx : dx;
    b.y += b.up ? -s : s;
    if (b.y > BallLostBelow)
        return Event::Lost;
    if (board.floor && b.y > BallOnFloor)
        b.y = BallOnFloor, b.up = 1;
    if (b.y <= Ceiling)
        b.y = Ceiling, b.up = 0;
    if (b.x > RightWall)
        b.x = RightWall, b.left = 1;
    if (b.x < LeftWall)
        b.x = LeftWall, b.left = 0;
    const int cx = b.x + 2, cy = b.y + 2;
    for (const auto& k : board.bricks) {
        if (!(k.x - 3 < cx && cx < k.x + 23 && k.y - 3 < cy && cy < k.y + 13))
            continue;
        if (!k.hard)
            return Event::Breaks;
        if (cy > k.y + 9 - s) {
            b.up = 0;
            break;
        }
        if (cy < k.y + s) {
            b.up = 1;
            break;
        }
        if (cx > k.x + 19 - s) {
            b.left = 0;
            break;
        }
        if (cx < k.x + s) {
            b.left = 1;
            break;
        }
    }
    return Event::None;
}

// A ball followed from its place now (the place the next frame's paddle check sees): whether it
// breaks a brick first, or else where it comes low enough for the paddle.
struct Flight
{
    int breaksAfter = -1;      // frames until it breaks a brick; -1: it does not
    int landsAfter = 0;        // frames until landing[0]
    std::vector<Ball> landing; // its places, frame after frame, while low enough for the paddle
};

Flight Follow(Ball b, const Board& board)
{
    Flight f;
    for (int n = 0; n <= MaxFlight; ++n) {
        if (b.y > BallRestRow) {
            if (f.landing.empty())
                f.landsAfter = n;
            f.landing.push_back(b);
        } else if (!f.landing.empty()) {
            break; // the floor sent it back up
        }
        const Event e = Step(b, board);
        if (e == Event::Lost)
            break;
        if (e == Event::Breaks) {
            if (f.landing.empty())
                f.breaksAfter = n + 1;
            break;
        }
    }
    return f;
}

// The ball as the paddle sends it back up from `at` with `boost`.
Ball Bounced(const Ball& at, int boost)
{
    return Ball{at.x, BallRestRow, at.left, 1, boost};
}

constexpr int Boosts[] = {0, 2, 4};
constexpr int Never = std::numeric_limits<int>::max() / 4;

// Frames until a brick breaks after a touch at `at` with `boost`, looking `depth` bounces ahead.
int Cost(const Ball& at, int boost, const Board& board, int depth)
{
    const Flight f = Follow(Bounced(at, boost), board);
    if (f.breaksAfter >= 0)
        return f.breaksAfter;
    if (depth <= 1 || f.landing.empty())
        return Never;
    int best = Never;
    for (size_t j = 0; j < f.landing.size(); ++j)
        for (const int b : Boosts)
            best = std::min(best, f.landsAfter + int(j) + Cost(f.landing[j], b, board, depth - 1));
    return best;
}

// --- The controller.

int BoostOf(int delta)
{
    return delta > 12 ? 4 : delta > 5 ? 2 : 0;
}

// Paddle places from `centre` outwards, within the paddle's range.
std::vector<int> PlacesFrom(int centre)
{
    centre = std::clamp(centre, PaddleLeftmost, PaddleRightmost);
    std::vector<int> places{centre};
    for (int d = 1; d <= PaddleRightmost - PaddleLeftmost; ++d) {
        if (centre + d <= PaddleRightmost)
            places.push_back(centre + d);
        if (centre - d >= PaddleLeftmost)
            places.push_back(centre - d);
    }
    return places;
}

// Whether a paddle at `paddle` touches a ball at x.
bool Touches(int paddle, int x)
{
    return paddle < x && x < paddle + PaddleWidth;
}

class Controller
{
public:
    explicit Controller(int level) : turn_(unsigned(level)) {}

    // Called after every frame of play: sets the pointer and buttons that the next frame reads.
    void Frame(Pc& pc, Game& g)
    {
        ++now_;
        g.Lives = 9;
        cleared_ = g.BricksCleared;
        board_ = BoardOf(g);
        reverse_ = g.ReverseControls == 1;
        int buttons = 0;
        int paddle = g.MouseX;

        bool free = false, stuck = false;
        for (int i = 1; i <= 3; ++i) {
            if (g.BallActive[i] != 1)
                continue;
            (g.BallStuck[i] == 1 ? stuck : free) = true;
            if (g.BallStuck[i] == 1 || g.BallY[i] > BallRestRow)
                lastLow_ = now_;
        }
        if (now_ - lastLow_ > EscapeFrames) {
            pc.Keys().Push('X', 0x2D);
            lastLow_ = now_;
        }

        if (free) {
            launch_ = -1;
            if (stuck)
                buttons = 1; // a caught ball goes at once
            paddle = Meet(g);
        } else if (stuck) {
            paddle = Launch(g, buttons);
        }
        pc.Mouse().SetPosition(Pointer(paddle), 100);
        pc.Mouse().SetButtons(uint16_t(buttons));
    }

    int Cleared() const { return cleared_; }

private:
    struct Plan
    {
        int ball = 0;
        long frame = -1; // the turn that sees the ball where the next frame's paddle check touches it
        Ball at{};
        int boost = 0;
        size_t bricks = 0;
        int paddle = 0; // the touching place, once the place before it is chosen
    };

    static Board BoardOf(const Game& g)
    {
        Board b;
        for (int i = 1; i <= LevelBricks; ++i)
            if (g.BrickGone[i] == 0)
                b.bricks.push_back({g.BrickX[i], g.BrickY[i], g.BrickHard[i] != 0});
        b.speed = g.BallSpeed;
        b.floor = g.FloorOn == 1;
        return b;
    }

    static Ball BallOf(const Game& g, int i)
    {
        return Ball{g.BallX[i], g.BallY[i], g.BallLeft[i], g.BallUp[i], g.BallBoost[i]};
    }

    // The pointer that puts the paddle at `paddle`: reversed controls mirror it.
    int Pointer(int paddle) const { return reverse_ ? PaddleLeftmost + PaddleRightmost - paddle : paddle; }

    // Whether a paddle at `paddle` in the next frame keeps clear of a capsule that leaves the level
    // (or whose kind is not chosen yet), were the capsule `later` frames further down.
    static bool Clear(const Game& g, int paddle, int later = 0)
    {
        if (g.CapsuleFalling != 1)
            return true;
        const bool leaves = g.CapsuleChosen == 0 || g.CapsuleType == 4 || g.CapsuleType == 6;
        const int x = g.CapsuleX, bottom = g.CapsuleY + 3 * later + 9;
        return !(leaves && 180 < bottom && bottom < 186 && x + 10 > paddle && paddle + PaddleWidth > x);
    }

    // The touch to make of a ball coming down: the one that breaks a brick soonest, else one picked
    // pseudo-randomly, from those whose flight comes down again when there are any.
    Plan Choose(int ball, const Flight& f, const Board& board)
    {
        struct Option
        {
            size_t j;
            int boost, cost;
        };
        std::vector<Option> options, landing;
        for (size_t j = 0; j < f.landing.size(); ++j)
            for (const int b : Boosts) {
                options.push_back({j, b, int(j) + Cost(f.landing[j], b, board, 1)});
                if (!Follow(Bounced(f.landing[j], b), board).landing.empty())
                    landing.push_back(options.back());
            }
        auto best = std::min_element(options.begin(), options.end(),
                                     [](const Option& a, const Option& b) { return a.cost < b.cost; });
        if (best->cost >= Never) {
            for (auto& o : options)
                o.cost = int(o.j) + Cost(f.landing[o.j], o.boost, board, 2);
            best = std::min_element(options.begin(), options.end(),
                                    [](const Option& a, const Option& b) { return a.cost < b.cost; });
        }
        Option pick = *best;
        if (best->cost >= Never) {
            const auto& from = landing.empty() ? options : landing;
            turn_ = turn_ * 1103515245u + 12345u;
            pick = from[(turn_ >> 8) % from.size()];
        }
        Plan p;
        p.ball = ball;
        p.frame = now_ + f.landsAfter + long(pick.j);
        p.at = f.landing[pick.j];
        p.boost = pick.boost;
        p.bricks = board.bricks.size();
        return p;
    }

    // The paddle place for the next frame while a ball is in play.
    int Meet(const Game& g)
    {
        int target = 0;
        Flight flight;
        for (int i = 1; i <= 3; ++i) {
            if (g.BallActive[i] != 1 || g.BallStuck[i] == 1)
                continue;
            Flight f = Follow(BallOf(g, i), board_);
            if (!f.landing.empty() && (target == 0 || f.landsAfter < flight.landsAfter))
                target = i, flight = std::move(f);
        }
        if (target == 0)
            return Away(g, g.MouseX, -1);

        // Keep the plan while the ball is still to be where it was planned to be touched.
        const long at = plan_.frame - now_ - flight.landsAfter;
        const bool same = plan_.ball == target && plan_.bricks == board_.bricks.size() && at >= 0 &&
                          at < long(flight.landing.size()) && flight.landing[size_t(at)].x == plan_.at.x &&
                          flight.landing[size_t(at)].y == plan_.at.y;
        if (!same)
            plan_ = Choose(target, flight, board_);

        const Ball now = BallOf(g, target);
        const int early =
            now.y > BallRestRow ? now.x : -1; // a touch of the ball where it is now is too early
        const long r = plan_.frame - now_;
        if (r == 0) {
            // The touch: from where the paddle is, at the speed that gives the boost.
            int fallback = -1;
            for (const int p : PlacesFrom(plan_.paddle ? plan_.paddle : plan_.at.x - 20)) {
                if (!Touches(p, plan_.at.x) || !Clear(g, p))
                    continue;
                if (BoostOf(std::abs(Pointer(p) - g.MouseX)) == plan_.boost)
                    return p;
                if (fallback < 0)
                    fallback = p;
            }
            return fallback >= 0 ? fallback : Away(g, g.MouseX, plan_.at.x);
        }
        if (r == 1) {
            // The place before the touch, from which the paddle's move gives the boost.
            for (const int s : PlacesFrom(g.MouseX)) {
                if (!Clear(g, s) || (early >= 0 && Touches(s, early)))
                    continue;
                for (const int p : PlacesFrom(plan_.at.x - 20))
                    if (Touches(p, plan_.at.x) && Clear(g, p, 1) &&
                        BoostOf(std::abs(Pointer(p) - s)) == plan_.boost) {
                        plan_.paddle = p;
                        return s;
                    }
            }
        }
        return Away(g, plan_.at.x - 20, early);
    }

    // The place nearest `centre` that keeps clear of the capsules and does not touch a ball at x.
    static int Away(const Game& g, int centre, int x)
    {
        for (const int p : PlacesFrom(centre))
            if (Clear(g, p) && (x < 0 || !Touches(p, x)))
                return p;
        return std::clamp(centre, PaddleLeftmost, PaddleRightmost);
    }

    // The paddle place for the next frame while every ball rides on the paddle: the place to send
    // them from, and the button once the paddle is there.
    int Launch(const Game& g, int& buttons)
    {
        int ball = 1;
        while (g.BallActive[ball] != 1)
            ++ball;
        const Ball b = BallOf(g, ball);
        if (launch_ < 0) {
            int best = Never;
            std::vector<int> landing;
            for (int p = PaddleLeftmost; p <= PaddleRightmost; ++p) {
                const Ball from{g.BallOffset[ball] + p, BallRestRow, b.left, b.up, b.boost};
                const Flight f = Follow(from, board_);
                if (f.breaksAfter >= 0 && f.breaksAfter < best)
                    best = f.breaksAfter, launch_ = p;
                if (!f.landing.empty())
                    landing.push_back(p);
            }
            if (launch_ < 0) {
                turn_ = turn_ * 1103515245u + 12345u;
                launch_ = landing.empty() ? PaddleLeftmost + int((turn_ >> 8) % 141u)
                                          : landing[(turn_ >> 8) % landing.size()];
            }
        }
        if (!Clear(g, launch_))
            return Away(g, launch_, -1);
        if (g.MouseX == launch_)
            buttons = 1;
        return launch_;
    }

    unsigned turn_;
    long now_ = 0, lastLow_ = 0;
    int cleared_ = 0;
    bool reverse_ = false;
    Board board_;
    Plan plan_;
    int launch_ = -1;
};

// --- The test.

const fs::path DataSet = fs::path(BLX_BUILD_DIR) / "data";

struct Result
{
    bool finished = false;
    int left = 0, toClear = 0, hard = 0;
    int frames = 0;
    std::string how;
};

// Plays level `level` of the shipped data set from a new game until it is finished, left or out of time.
Result PlayLevel(int level)
{
    test::TestMachine m;
    for (const auto& entry : fs::directory_iterator(DataSet))
        fs::copy_file(entry.path(), m.dir / entry.path().filename());
    Game& g = m.g();
    Result r;
    m.pc.Keys().Push(' ', 0x39);
    if (StartUp(g) != Screen::NewGame || NewGame(g) != Screen::Title) {
        r.how = "the game did not start";
        return r;
    }
    g.Level = Int(level);
    m.pc.Mouse().SetButtons(1); // the click that closes a milestone level's password box
    if (EnterLevel(g) != Screen::StartLevel || StartLevel(g) != Screen::Play) {
        r.how = "the level did not start";
        return r;
    }
    m.pc.Mouse().SetButtons(0);
    r.toClear = g.BricksToClear;
    for (int i = 1; i <= LevelBricks; ++i)
        r.hard += g.BrickX[i] < 199 && g.BrickHard[i] != 0;

    // The frame loop of play, with the controller's turn between frames.
    Controller player(level);
    m.host.frameLimit = m.pc.FrameCount() + 4 * FrameBudget; // a frame that never ends
    Screen s = Screen::Continue;
    try {
        while (s == Screen::Continue && r.frames < FrameBudget) {
            s = PlayFrame(g);
            ++r.frames;
            if (s == Screen::Continue)
                player.Frame(m.pc, g);
        }
    } catch (const PowerOff&) {
        r.how = "a frame did not end";
    }
    if (s == Screen::Continue && r.how.empty())
        r.how = "out of time";
    r.left = r.toClear - player.Cleared();
    if (r.how.empty()) {
        r.finished = s == Screen::StartLevel && g.Level == level + 1 && r.left == 0;
        if (!r.finished)
            r.how =
                s == Screen::StartLevel ? "left for level " + std::to_string(g.Level) : "play handed over";
    }
    return r;
}

class ShippedLevelPlay : public testing::TestWithParam<int>
{
};

// Ten levels a case, so that the cases run side by side.
TEST_P(ShippedLevelPlay, EveryLevelIsFinishedWithinTheBudget)
{
    ASSERT_TRUE(fs::exists(DataSet / "L001.LEV"))
        << "no data set in " << DataSet << ": run blxdata on it first";
    const int first = GetParam();
    int frames = 0, bricks = 0, hard = 0;
    for (int level = first; level < first + 10; ++level) {
        const Result r = PlayLevel(level);
        EXPECT_TRUE(r.finished) << "level " << level << ": " << r.how << ", " << r.left << " of " << r.toClear
                                << " bricks left after " << r.frames << " frames";
        std::printf("level %3d: %5d frames\n", level, r.frames);
        frames += r.frames, bricks += r.toClear, hard += r.hard;
    }
    // the difficulty curve, one line a block of ten levels
    std::printf("levels %3d..%3d: %6d frames, %3d bricks to clear, %3d unbreakable in the field\n", first,
                first + 9, frames, bricks, hard);
}

// The difficulty curve by the controller's time: each block of ten levels takes longer than the one
// before by the median, and every tenth level takes longer than its block's median.
TEST(ShippedLevelCurve, EachBlockTakesLongerAndEveryMilestoneLongerThanItsBlock)
{
    ASSERT_TRUE(fs::exists(DataSet / "L001.LEV"))
        << "no data set in " << DataSet << ": run blxdata on it first";
    double before = 0;
    for (int first = 1; first <= 91; first += 10) {
        std::vector<int> frames;
        for (int level = first; level < first + 10; ++level)
            frames.push_back(PlayLevel(level).frames);
        const int milestone = frames.back();
        std::sort(frames.begin(), frames.end());
        const double median = (frames[4] + frames[5]) / 2.0;
        std::printf("levels %3d..%3d: median %7.1f frames, milestone %5d\n", first, first + 9, median,
                    milestone);
        EXPECT_GT(median, before) << "levels " << first << ".." << first + 9;
        EXPECT_GT(milestone, median) << "milestone " << first + 9;
        before = median;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelPlay, testing::Range(1, 101, 10),
                         [](const testing::TestParamInfo<int>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "L%03dTo%03d", info.param, info.param + 9);
                             return std::string(name);
                         });

} // namespace
} // namespace blx
