// The busy waits that pace blxalt: empty counting loops whose length is calibrated against the clock
// once at start-up.
//
// Each pass of a loop and each clock reading is a call into the PC, which charges a fixed time for it
// (cost::DelayPass, cost::Clock). So the passes cannot be optimised away, their length does not
// depend on the processor the program runs on, and the count of readings in 0.2 s stays small enough
// for the 16-bit DelayCount.
#include "alt/Alt.h"
#include "state/Seams.h"

#include <cstdint>

namespace blx {
namespace {

constexpr float CalibrationSeconds = 0.2f;
constexpr float SecondsPerDay = 86400.0f;

static_assert((200'000'000 / cost::Clock + 1) / 3 <= INT16_MAX,
              "the clock readings of 0.2 s must give a DelayCount that fits 16 bits");

// The empty loop `FOR i = 1 TO limit: NEXT` with a single-precision counter.
void CountTo(Game& g, float limit)
{
    for (float i = 1.0f; i <= limit; i += 1.0f)
        g.pc.DelayPass();
}

} // namespace

Int DelayCountFor(float readings)
{
    return ToInt(readings / 3.0f);
}

void CalibrateSpeed(Game& g)
{
    float count = 1.0f;
    const float t0 = float(g.pc.TimeOfDay());
    for (;;) {
        float t = float(g.pc.TimeOfDay());
        // Started just before midnight the clock goes back to 0: go on counting from the day before,
        // so the loop still ends 0.2 s later.
        if (t < t0)
            t += SecondsPerDay;
        if (!(t0 + CalibrationSeconds > t))
            break;
        count += 1.0f;
    }
    g.DelayCount = DelayCountFor(count);
}

void FullDelay(Game& g)
{
    CountTo(g, float(g.DelayCount));
}

void HalfDelay(Game& g)
{
    CountTo(g, float(g.DelayCount) / 2.0f);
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
