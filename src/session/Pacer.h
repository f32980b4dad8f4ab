// Emulated time kept on a wall clock: the host waits while the PC is ahead, and when it falls behind
// by more than a quarter second (a slow stretch, a tab in the background) emulated time slips instead
// of rushing to catch up. Times are nanoseconds.
#pragma once
#include <cstdint>

namespace blx {

class Pacer
{
public:
    static constexpr double MaxLagNs = 250e6;

    // Ties wall time `wallNs` to emulated time `emulatedNs`.
    void Start(double wallNs, uint64_t emulatedNs) { epoch_ = wallNs - double(emulatedNs); }
    // How long to wait at wall time `wallNs` until emulated time `emulatedNs` is due (0 when due).
    double WaitNs(double wallNs, uint64_t emulatedNs)
    {
        const double target = epoch_ + double(emulatedNs);
        if (wallNs - target > MaxLagNs)
            epoch_ += wallNs - target;
        return target > wallNs ? target - wallNs : 0;
    }

private:
    double epoch_ = 0;
};

} // namespace blx
