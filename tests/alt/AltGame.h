// A blxalt machine with the shipped data set: started up, a new game set up, and helpers to enter
// play, type keys and watch the options screen open from the retrace hook.
#pragma once
#include "Harness.h"
#include "flow/Flow.h"
#include "play/Play.h"
#include "screens/Screens.h"
#include "state/Seams.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace blx::test {

// Makes the data set with our own builder in `dir`.
inline void MakeDataSet(const std::filesystem::path& dir)
{
    const std::string builder = std::string(BLX_BUILD_DIR) + "/blxdata";
    ASSERT_TRUE(std::filesystem::exists(builder)) << builder << " is not built";
    ASSERT_EQ(std::system(("'" + builder + "' '" + dir.string() + "' >/dev/null").c_str()), 0);
}

inline void Type(Pc& pc, const std::string& text)
{
    for (const char c : text)
        pc.Keys().Push(uint8_t(c), c == '\r' ? scan::Enter : 0x10);
}

struct AltGame : ::testing::Test
{
    // RunOptions sets CircleY on entry: a value it never takes shows that it has not run.
    static constexpr Int NotEntered = 1234;

    // What the hook saw when the options screen opened.
    struct Visit
    {
        bool entered = false;
        Int scoreColour = 0, slowTimer = 0, catchTimer = 0;
        int retracesInLoop = 0;
    };

    TestMachine m;
    Game& g = m.g();
    Visit visit;
    bool holdRight = false; // keep the right button held after leaving the options screen

    void SetUp() override
    {
        MakeDataSet(m.dir);
        ASSERT_EQ(StartUp(g), Screen::NewGame);
        ASSERT_EQ(NewGame(g), Screen::Title);
        ExpectNextVisit();
        m.host.onRetrace = [this](Pc& pc, uint64_t) { WatchOptions(pc); };
    }

    void EnterPlay()
    {
        ASSERT_EQ(EnterLevel(g), Screen::StartLevel);
        ASSERT_EQ(StartLevel(g), Screen::Play);
        ExpectNextVisit();
    }

    void ExpectNextVisit()
    {
        g.Options.CircleY = NotEntered;
        visit = {};
    }

    // Notes the state when the options screen opens; once its frame loop runs, leaves it with the
    // right button held for a few frames.
    void WatchOptions(Pc& pc)
    {
        if (g.Options.CircleY == NotEntered)
            return;
        if (!visit.entered) {
            visit.entered = true;
            visit.scoreColour = g.ScoreColour;
            visit.slowTimer = g.SlowTimer;
            visit.catchTimer = g.CatchTimer;
        }
        if (g.Options.CircleY == -20 && visit.retracesInLoop == 0)
            return; // still fading in
        ++visit.retracesInLoop;
        if (visit.retracesInLoop == 1)
            pc.Mouse().SetButtons(2);
        if (visit.retracesInLoop == 5 && !holdRight)
            pc.Mouse().SetButtons(0);
    }
};

} // namespace blx::test
