#include "hardware/Hardware.h"
#include "state/Seams.h"

namespace blx {
namespace {

constexpr uint16_t InputStatus = 0x3DA;
constexpr uint8_t VerticalRetrace = 0x08;

bool InRetrace(Game& g)
{
    return (g.pc.In(InputStatus) & VerticalRetrace) != 0;
}

} // namespace

void WaitRetrace(Game& g, Int n)
{
    if (n <= 0)
        return;
    for (Int i = 0; i < n; ++i) {
        while (InRetrace(g)) {
        }
        while (!InRetrace(g)) {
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
