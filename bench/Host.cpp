// The headless host's speed on a loop that waits one retrace per frame, and the window's cost of
// drawing one changed picture.
#include "flow/Game.h"
#include "flow/Seams.h"
#include "host/Picture.h"
#include "host/Scaler.h"
#include "host/ScriptHost.h"

#include <benchmark/benchmark.h>

namespace blx {
namespace {

// Emulated frames per second of wall time (items per second).
void HeadlessFrames(benchmark::State& state)
{
    MachineConfig config;
    config.dataDir = std::filesystem::temp_directory_path();
    Pc pc(config);
    const std::function<std::string()> noDump;
    ScriptHost host(ParseScript("wait 100000000\n"), noDump);
    pc.Attach(&host);
    host.Start(pc);
    Game g(pc);
    for (auto _ : state)
        WaitFrame(g);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(HeadlessFrames)->MinTime(1.0);

// A changed picture through the DAC, then scaled into the window at 960 x 720 and 1440 x 1080.
void WindowPicture(benchmark::State& state)
{
    MachineConfig config;
    config.dataDir = std::filesystem::temp_directory_path();
    Pc pc(config);
    Regs r;
    r.ax = 0x13;
    pc.Interrupt(0x10, r);
    for (int i = 0; i < 64000; ++i)
        pc.VideoMemory()[i] = uint8_t(i * 7);
    const int w = int(state.range(0)), h = w * 3 / 4;
    std::vector<uint32_t> surface(size_t(w) * size_t(h));
    Picture picture;
    Scaler scaler;
    for (auto _ : state) {
        RenderPicture(pc, picture);
        scaler.Draw(picture, surface.data(), w, {0, 0, w, h});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(WindowPicture)->Arg(960)->Arg(1440);

} // namespace
} // namespace blx
