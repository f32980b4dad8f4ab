#include "hardware/Hardware.h"

namespace blx {

// The machine probe; until the card tests are in, the default machine answers.
Int DetectCpuClass(Game& g)
{
    return Int(g.pc.Processor().Class());
}

Int DetectSvgaChipset(Game& g)
{
    g.Probe.SvgaProbeDone = 1;
    g.Probe.SvgaCode = g.pc.Config().svga == "none" ? 0 : 16;
    g.Probe.VideoMemoryKb = g.Probe.SvgaCode ? Int(g.pc.Config().videoKb) : 0;
    return g.Probe.SvgaCode;
}

Int GetVideoMemoryKb(Game& g)
{
    return g.Probe.SvgaCode != 0 ? g.Probe.VideoMemoryKb : 0;
}

} // namespace blx
