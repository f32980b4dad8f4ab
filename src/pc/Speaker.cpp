/*
 * Logs tones and tracks when the latest ends.
 */
#include "pc/Speaker.h"

#include <cmath>

namespace blx {

const Tone& Speaker::Start(uint64_t now, double hz, double ticks)
{
    const auto duration = uint64_t(std::llround(std::max(0.0, ticks) * TickNs));
    played_.push_back({now, hz, duration});
    busyUntil_ = now + duration;
    // The reference holds only until the next Start(), which may reallocate.
    return played_.back();
}

} // namespace blx
