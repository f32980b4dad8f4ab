#include "editor/Trial.h"

#include "flow/Flow.h"
#include "formats/PlayField.h"
#include "hardware/Hardware.h"
#include "play/Play.h"
#include "state/Seams.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace blx {
namespace {

// The game's own set-up up to a new game, then practice mode on the level.
void PrepareGame(Game& p, int level)
{
    FillPasswordTable(p);
    p.StarLayerSize = ToInt(75.0f / 3.0f);
    p.StarCount = Int(3 * p.StarLayerSize);
    p.FloorTimer = 870;
    p.SoundMode = 0;
    (void)NewGame(p);
    p.PlayMode = 1;
    p.Level = Int(level);
}

// Runs play from the way into the level until it is cleared, leaves the level, or `goOn` says stop.
TrialResult RunTrial(Game& p, int level, long maxFrames, const std::function<bool(Game&)>& goOn,
                     FrameWait wait)
{
    TrialResult result;
    Screen s = EnterLevel(p);
    for (;;) {
        if (s == Screen::StartLevel) {
            if (p.Level != level)
                break;
            s = StartLevel(p);
            continue;
        }
        if (s != Screen::Play)
            break;
        // The frame after the last brick to clear would advance to the next level.
        if (p.BricksCleared == p.BricksToClear) {
            result.cleared = true;
            break;
        }
        if (result.frames >= maxFrames || !goOn(p))
            break;
        const Screen next = PlayFrame(p, wait);
        ++result.frames;
        if (next != Screen::Continue)
            s = next;
    }
    result.bricksLeft = result.cleared ? 0 : std::max(0, p.BricksToClear - p.BricksCleared);
    return result;
}

// The bot's hand on the mouse.
class Bot
{
public:
    // Puts the pointer for the coming frame.
    void Steer(Game& p)
    {
        int ball = 0, soonest = 1 << 30, meetX = 0;
        for (int i = 1; i <= 3; ++i) {
            if (p.BallActive[i] != 1 || p.BallStuck[i] == 1)
                continue;
            int x = p.BallX[i], y = p.BallY[i], k = 0;
            bool left = p.BallLeft[i] == 1, up = p.BallUp[i] == 1;
            const int dx = p.BallBoost[i] + p.BallSpeed, dy = p.BallSpeed;
            // The ball's path without the bricks, to the frame it meets the paddle's row.
            while (y <= BallRestRow && k < 1000) {
                x = left ? x - dx : x + dx;
                y = up ? y - dy : y + dy;
                if (y <= Ceiling) {
                    y = Ceiling;
                    up = false;
                }
                if (x > RightWall) {
                    x = RightWall;
                    left = true;
                }
                if (x < LeftWall) {
                    x = LeftWall;
                    left = false;
                }
                ++k;
            }
            if (k < soonest) {
                soonest = k;
                ball = i;
                meetX = x;
            }
        }
        if (ball == 0) {
            Place(p, p.MouseX, 1); // a ball on the paddle: launch it
            return;
        }
        if (ball != lastBall_ || soonest > lastSoonest_) {
            // A new approach: choose where on the paddle and how fast it meets the ball.
            offset_ = int(Next() % 31) - 15;
            speedClass_ = int(Next() % 3);
        }
        lastBall_ = ball;
        lastSoonest_ = soonest;
        const int target = std::clamp(meetX - PaddleWidth / 2 + offset_, PaddleLeftmost, PaddleRightmost);
        int x = target;
        if (soonest == 1 && speedClass_ > 0) {
            // One frame before: stand off, so the paddle is still moving when they meet.
            const int shift = speedClass_ == 1 ? 9 : 20;
            x = target + shift <= PaddleRightmost ? target + shift : target - shift;
        }
        if (p.ReverseControls == 1)
            x = PaddleLeftmost + PaddleRightmost - x; // as the game mirrors the paddle
        Place(p, x, 1);
    }

private:
    static void Place(Game& p, int x, int buttons)
    {
        p.pc.Mouse().SetPosition(x, 100);
        p.pc.Mouse().SetButtons(uint16_t(buttons));
    }
    uint32_t Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 16;
    }

    uint32_t state_ = 12345;
    int lastBall_ = 0, lastSoonest_ = 0, offset_ = 0, speedClass_ = 0;
};

} // namespace

TrialResult PlayLevel(Game& editor, int level, const std::vector<uint8_t>& file)
{
    // Without a save folder the editor's file service keeps writes in memory, read before the pack.
    editor.pc.Files().Write(LevelFileNameFor(level), file);
    const auto game = std::make_unique<Game>(editor.pc);
    Game& p = *game;
    p.MouseLayer = editor.MouseLayer; // the driver is set up already
    PrepareGame(p, level);
    const auto goOn = [](Game& g) {
        if (g.pc.Keys().Peek() != "\x1b")
            return true;
        (void)g.pc.Keys().Take();
        return false;
    };
    return RunTrial(p, level, 1L << 30, goOn, FrameWait::Wait);
}

TrialResult BotPlay(MachineConfig config, int level, const std::vector<uint8_t>& file, long maxFrames)
{
    config.saveDir.reset();          // what the game writes stays in memory
    config.startSeconds = 12 * 3600; // noon, as a headless run: the same level gives the same game
    Pc pc(std::move(config));
    pc.Files().Write(LevelFileNameFor(level), file);
    const auto game = std::make_unique<Game>(pc);
    Game& p = *game;
    DetectMouse(p);
    InitMouse(p);
    pc.Mouse().SetButtons(1); // the password box of a tenth level waits for the left button
    PrepareGame(p, level);
    Bot bot;
    return RunTrial(
        p, level, maxFrames,
        [&bot](Game& g) {
            bot.Steer(g);
            return true;
        },
        FrameWait::Skip);
}

} // namespace blx
