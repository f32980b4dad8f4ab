// A whole session of the program under test on the data set the build made: its input played from a
// script at the start of each retrace, and at every retrace what the state shows (the game's state
// dump, the picture and colours, the time and the PC's counts). Run read by read and with the fast
// path, the two give the same frames.
#pragma once
#include "Harness.h"
#include "flow/Flow.h"
#include "script/ScriptInput.h"
#include "state/StateDump.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace blx::test {

struct SessionFrame
{
    uint64_t now, calls, keyReads, mouseReads;
    size_t state;   // the game's state dump, hashed
    size_t picture; // video memory and the colour table, hashed
    bool operator==(const SessionFrame&) const = default;
};

// The probe screen passed, then the options screen, the practice code, play with the floor on and
// a ball in flight, the high-score table from play and back, a ball given up, the options screen
// from play and back.
inline std::string PracticeSession()
{
    const auto click = [](int x, int y) {
        return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\nwait 2\nbuttons 0\n";
    };
    return "wait 5\nkey Space\nwait 150\n" + click(150, 155) + "wait 200\nmouse 140 100\nwait 3\n" +
           click(140, 100) + "wait 30\ntype quixotic\\n\nwait 90\nbuttons 2\nwait 2\nbuttons 0\nwait 150\n" +
           click(150, 140) + "wait 250\nkey L\nwait 5\n" + click(150, 140) + "mouse 100 140\nwait 300\n" +
           "mouse 200 140\nwait 200\nkey H\nwait 200\nkey Space\nwait 150\nkey X\nwait 150\n" +
           click(150, 140) + "wait 100\nkey O\nwait 200\nbuttons 2\nwait 2\nbuttons 0\nwait 150\n";
}

// Runs the program's game through RunGame until the script has run out.
inline std::vector<SessionFrame> RunSession(const std::string& script, bool readByRead)
{
    struct Host : HostLink
    {
        explicit Host(const std::string& script) : input(ParseScript(script)) {}
        void Retrace(Pc& pc) override
        {
            input.Run(pc);
            const std::string state = DumpState(*game);
            const std::string_view screen(reinterpret_cast<const char*>(pc.VideoMemory()), 0x10000);
            const auto& dac = pc.Video().Dac();
            const std::string_view colours(reinterpret_cast<const char*>(dac.data()), sizeof dac);
            frames.push_back(
                {pc.Now(), pc.Calls(), pc.KeyReads(), pc.MouseReads(), std::hash<std::string>{}(state),
                 std::hash<std::string_view>{}(screen) ^ std::hash<std::string_view>{}(colours)});
            if (!input.CommandsLeft(pc))
                throw PowerOff{3};
        }
        void Idle(Pc& pc, uint64_t until) override { pc.AdvanceTo(until); }
        bool ChildRunning(Pc&) override { return true; }

        ScriptInput input;
        const Game* game = nullptr;
        std::vector<SessionFrame> frames;
    };
    MachineConfig config;
    config.dataDir = std::filesystem::path(BLX_BUILD_DIR) / "data";
    config.readByRead = readByRead;
    Pc pc(config);
    Host host(script);
    Game game(pc);
    host.game = &game;
    pc.Attach(&host);
    host.input.Run(pc);
    try {
        RunGame(game);
        ADD_FAILURE() << "the program ended before its script";
    } catch (const PowerOff& off) {
        EXPECT_EQ(off.exitCode, 3);
    }
    return std::move(host.frames);
}

// The same session read by read and with the fast path: every frame the same.
inline void ExpectSameFramesReadByRead(const std::string& script)
{
    const std::vector<SessionFrame> fast = RunSession(script, false), slow = RunSession(script, true);
    ASSERT_EQ(fast.size(), slow.size());
    for (size_t i = 0; i < fast.size(); ++i)
        ASSERT_TRUE(fast[i] == slow[i]) << "frame " << i + 1 << " of " << fast.size();
    const SessionFrame& last = fast.back();
    EXPECT_GT(last.calls, 1'000'000u) << "the session waited as the program does";
}

} // namespace blx::test
