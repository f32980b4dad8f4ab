// What every fuzz target of the game shares: a fresh PC and game for each input, the input served
// by the DOS file service from memory (as a run without a save folder keeps what it writes), and a
// host that lets time pass at once and ends a run that would hang.
#pragma once
#include "pc/Fatal.h"
#include "pc/Pc.h"
#include "state/Game.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

namespace blx::fuzz {

struct QuickHost : HostLink
{
    static constexpr uint64_t FrameLimit = 20'000; // far past anything a reader does
    void Retrace(Pc& pc) override
    {
        if (pc.FrameCount() > FrameLimit)
            throw PowerOff{3};
    }
    void Idle(Pc& pc, uint64_t until) override { pc.AdvanceTo(until); }
    // No reader starts a program; one that did would be switched off at once.
    bool ChildRunning(Pc&) override { return false; }
};

struct Machine
{
    QuickHost host;
    Pc pc{[] {
        MachineConfig config;
        config.dataDir = "/nonexistent-blx-fuzz-data"; // every file comes from memory
        return config;
    }()};
    std::unique_ptr<Game> game = std::make_unique<Game>(pc);
    Machine() { pc.Attach(&host); }

    Game& g() { return *game; }
    void Put(std::string_view name, std::span<const uint8_t> bytes) { pc.Files().Write(name, bytes); }
};

// Runs one reader: a clean stop (a Fatal with its one line, or the host ending a run) is a pass;
// anything else escapes and is a finding.
template <typename F> void Stops(F&& reader)
{
    try {
        reader();
    } catch (const Fatal& f) {
        if (std::getenv("BLX_FUZZ_SHOW"))
            std::fprintf(stderr, "%s\n", f.what());
    } catch (const PowerOff&) {
        if (std::getenv("BLX_FUZZ_SHOW"))
            std::fprintf(stderr, "the run was ended\n");
    }
}

} // namespace blx::fuzz
