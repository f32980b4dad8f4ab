// The PC speaker: one square-wave tone at a time, kept in a list for the hosts.
#pragma once
#include <cstdint>
#include <vector>

namespace blx {

struct Tone
{
    uint64_t startNs;
    double hz;
    uint64_t durationNs;
};

class Speaker
{
public:
    static constexpr double TickNs = 1e9 / 18.2065; // one BIOS clock tick

    // When the tone now playing (if any) ends.
    uint64_t BusyUntil() const { return busyUntil_; }
    const Tone& Start(uint64_t now, double hz, double ticks);
    const std::vector<Tone>& Played() const { return played_; }

private:
    std::vector<Tone> played_;
    uint64_t busyUntil_ = 0;
};

} // namespace blx
