// The busy waits that pace blxalt: empty counting loops whose length is calibrated against the clock
// once at start-up.
//
// Each pass of a loop and each clock reading costs the PC a fixed time (cost::DelayPass, cost::Clock).
// So the passes cannot be optimised away, their length does not depend on the processor the program
// runs on, and the count of readings in 0.2 s stays small enough for the 16-bit DelayCount. The PC
// makes a loop's passes in one step, and lets the readings that show the time of the one before pass
// at once, with the time and the count of each as one by one.
#include "alt/Alt.h"
#include "state/Seams.h"

#include <cstdint>

namespace blx {
namespace {

constexpr float CalibrationSeconds = 0.2f;
constexpr float SecondsPerDay = 86400.0f;

static_assert((200'000'000 / cost::Clock + 1) / 3 <= INT16_MAX,
              "the clock readings of 0.2 s must give a DelayCount that fits 16 bits");

// The passes of the empty loop `FOR i = 1 TO limit: NEXT` with a single-precision counter: one for
// each whole number from 1 up to the limit, as the counter counts exactly below 2^24 and a 16-bit
// DelayCount keeps the limit far below.
uint64_t PassesTo(float limit)
{
    return limit >= 1.0f ? uint64_t(limit) : 0;
}

// The loop, its passes made by the PC in one step.
void CountTo(Game& g, float limit)
{
    g.pc.DelayPasses(PassesTo(limit));
}

} // namespace

Int DelayCountFor(float readings)
{
    return ToInt(readings / 3.0f);
}

void CalibrateSpeed(Game& g)
{
    float count = 1.0f;
    double shown = g.pc.TimeOfDay();
    const float t0 = float(shown);
    for (;;) {
        // A reading that shows the time of the one before goes round the loop as that one did: the PC
        // lets those pass at once, and each of them counts.
        uint64_t repeats = 0;
        shown = g.pc.TimeOfDayAfter(shown, repeats);
        count += float(repeats);
        float t = float(shown);
        // Started just before midnight the clock goes back to 0: go on counting from the day before,
        // so the loop still ends 0.2 s later.
        if (t < t0)
            t += SecondsPerDay;
        if (!(t0 + CalibrationSeconds > t))
            break;
        count += 1.0f;
    }
    g.Alt.DelayCount = DelayCountFor(count);
}

void FullDelay(Game& g)
{
    CountTo(g, float(g.Alt.DelayCount));
}

void HalfDelay(Game& g)
{
    CountTo(g, float(g.Alt.DelayCount) / 2.0f);
}

void WaitFrame(Game& g)
{
    HalfDelay(g);
}

void FrameDelay(Game& g)
{
    FullDelay(g);
}

} // namespace blx
