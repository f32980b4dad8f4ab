#include "hardware/Hardware.h"
#include "state/Seams.h"

namespace blx {
namespace {

constexpr uint16_t InputStatus = 0x3DA;
constexpr uint8_t VerticalRetrace = 0x08;

// A read of the input status by a loop that goes on while the retrace bit reads as `loop` says; the
// PC takes that as a hint and lets the reads that would find the bit unchanged pass at once.
bool InRetrace(Game& g, Pc::WaitWhile loop)
{
    return (g.pc.In(InputStatus, loop) & VerticalRetrace) != 0;
}

// The loop goes on while the display is in its vertical retrace.
bool InRetrace(Game& g)
{
    return InRetrace(g, {VerticalRetrace, VerticalRetrace});
}

// The loop goes on while the display is not.
bool NotInRetrace(Game& g)
{
    return !InRetrace(g, {VerticalRetrace, 0});
}

} // namespace

void WaitRetrace(Game& g, Int n)
{
    if (n <= 0)
        return;
    for (Int i = 0; i < n; ++i) {
        while (InRetrace(g)) {
        }
        while (NotInRetrace(g)) {
        }
        while (InRetrace(g)) {
        }
    }
    while (InRetrace(g)) {
    }
}

void WaitFrame(Game& g)
{
    WaitRetrace(g, 1);
}

void FrameDelay(Game& g)
{
    WaitRetrace(g, 1);
}

} // namespace blx
