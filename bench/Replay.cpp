// A whole scripted replay of blxmain on the data set the build made, headless from power-on: into
// practice play with the floor kept on and the ball in flight, or to the high-score table left
// resting. Each with the poll fast path and read by read (every poll its own step of emulated time,
// as the program reads); the goals are a million play frames a second and five million resting.
// The intro player is not started (no program folder), so no child process is timed.
#include "flow/Flow.h"
#include "script/ScriptHost.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace blx {
namespace {

std::string Click(int x, int y)
{
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\nwait 2\nbuttons 0\n";
}

// The probe screen passed, then the title faded in.
const std::string Start = "wait 5\nkey Space\nwait 150\n";

// The practice code from the options screen, play from the title, the ball launched; the floor
// is switched off and on again every 800 frames, so it never runs out.
std::string PlayScript(int frames)
{
    std::string script = Start + Click(150, 155) + "wait 200\nmouse 140 100\nwait 3\n" + Click(140, 100) +
                         "wait 30\ntype quixotic\\n\nwait 90\nbuttons 2\nwait 2\nbuttons 0\nwait 150\n" +
                         Click(150, 140) + "wait 250\nkey L\nwait 5\n" + Click(150, 140);
    for (int done = 0; done < frames; done += 800)
        script += "wait 798\nkey L\nwait 1\nkey L\n";
    return script;
}

// The high-score table from the title, waiting for a key or a click.
std::string RestingScript(int frames)
{
    return Start + Click(150, 175) + "wait " + std::to_string(frames) + "\n";
}

// Emulated frames a second of wall time; range 0 picks play (0) or the resting table (1), range 1
// the fast path (0) or read by read (1).
void Replay(benchmark::State& state)
{
    const bool resting = state.range(0) == 1, readByRead = state.range(1) == 1;
    const int frames = readByRead ? 20'000 : resting ? 2'000'000 : 200'000;
    const auto script = ParseScript(resting ? RestingScript(frames) : PlayScript(frames));
    MachineConfig config;
    config.dataDir = std::filesystem::canonical("/proc/self/exe").parent_path() / "data";
    config.readByRead = readByRead;
    uint64_t emulated = 0;
    for (auto _ : state) {
        Pc pc(config);
        ScriptHost host(script, {});
        pc.Attach(&host);
        Game g(pc);
        try {
            host.Start(pc);
            RunGame(g);
            state.SkipWithError("the game ended before its script");
        } catch (const PowerOff&) {
        }
        emulated += pc.FrameCount();
    }
    state.counters["frames/s"] = benchmark::Counter(double(emulated), benchmark::Counter::kIsRate);
}
BENCHMARK(Replay)
    ->ArgNames({"resting", "readByRead"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace blx
