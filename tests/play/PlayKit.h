// A machine that has started up and entered a level built from the fixtures, ready to run frames.
#pragma once
#include "Harness.h"
#include "PlayFixtures.h"
#include "display/Images.h"
#include "flow/Flow.h"
#include "hardware/Hardware.h"
#include "play/Level.h"
#include "play/Play.h"
#include "state/Seams.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace blx::test {

// A machine past start-up with a new game on level `level`, its board drawn, ready for PlayFrame.
struct PlayMachine : TestMachine
{
    explicit PlayMachine(const std::vector<BrickEntry>& bricks = {{100, 50}}, int count = -1,
                         MachineConfig config = {})
        : TestMachine(std::move(config))
    {
        WriteFile("set1.ark", ScreenImageFile(SheetPixels()));
        WriteFile("bg.ark", ScreenImageFile(BackgroundPixels()));
        SetLevel(1, bricks, count);
    }

    // Writes the level file of `level`; count -1 counts the breakable bricks.
    void SetLevel(int level, const std::vector<BrickEntry>& bricks, int count = -1, int set = 1)
    {
        if (count < 0) {
            count = 0;
            for (const auto& b : bricks)
                count += b.hard == 0;
        }
        WriteFile(LevelFileNameFor(level), LevelRecordText(bricks, count, "bg.ark", set));
    }

    // Start-up (a key ends the probe screen's wait), a new game, and the way into play.
    void Start(int level = 1)
    {
        pc.Keys().Push(' ', 0x39);
        ASSERT_EQ(StartUp(g()), Screen::NewGame);
        ASSERT_EQ(NewGame(g()), Screen::Title);
        g().Level = Int(level);
        ASSERT_EQ(EnterLevel(g()), Screen::StartLevel);
        ASSERT_EQ(StartLevel(g()), Screen::Play);
    }

    int Pixel(int x, int y) const { return pc.VideoMemory()[y * 320 + x]; }
    void Key(char c) { pc.Keys().Push(uint8_t(c), 0); }
    void Mouse(int x, int y, int buttons = 0)
    {
        pc.Mouse().SetPosition(x, y);
        pc.Mouse().SetButtons(uint16_t(buttons));
    }
    // Runs frames while play goes on; returns the first screen play hands over to, or Continue.
    Screen Frames(int n)
    {
        for (int k = 0; k < n; ++k)
            if (const Screen s = PlayFrame(g()); s != Screen::Continue)
                return s;
        return Screen::Continue;
    }
};

// Three balls crossing each other in mid-field and every falling item, a capsule under a token's path.
inline void PutThreeBallsAndFallingItems(Game& g)
{
    g.BallStuck = {};
    g.BallActive = {0, 1, 1, 1};
    g.BallX = {0, 100, 104, 120}, g.BallY = {0, 150, 130, 120};
    g.BallLeft = {0, 0, 1, 0}, g.BallUp = {0, 1, 1, 1};
    g.CapsuleFalling = 1, g.CapsuleType = 8, g.CapsuleChosen = 1, g.CapsuleX = 110, g.CapsuleY = 100;
    g.FallingToken = 3, g.TokenX = 112, g.TokenY = 95;
    g.BonusBallFalling = 1, g.BonusBallY = 90;
}

} // namespace blx::test
