// The headless host: no window and no sound; emulated time moves only by the costs of the program's
// calls and skips ahead while the program only polls, so a run is fast and always the same. Input and
// outputs come from a script (script/Script.h), run at the start of each retrace. When the script has
// run out while the program still runs, the run ends with exit code 3.
#pragma once
#include "pc/Pc.h"
#include "picture/Picture.h"
#include "script/Script.h"
#include "script/ScriptInput.h"

#include <functional>
#include <string>
#include <vector>

namespace blx {

class ScriptHost : public HostLink
{
public:
    static constexpr int RanOut = 3; // exit code of a run whose script ran out

    // `stateDump` writes the program's state for the `state` command; it is called only then.
    ScriptHost(std::vector<ScriptCommand> script, std::function<std::string()> stateDump);

    // Runs the commands before the first wait, at power-on.
    void Start(Pc& pc);

    void Retrace(Pc& pc) override;
    void Idle(Pc& pc, uint64_t until) override { pc.AdvanceTo(until); }
    std::vector<std::string> ChildEnvironment() override { return {"BLX_HEADLESS=1"}; }
    // Waits a few milliseconds of wall-clock time: a started program runs for real, even headless.
    bool ChildRunning(Pc& pc) override;

private:
    // The commands that write what the run shows: pictures, screens, dumps, tones.
    void Output(Pc& pc, const ScriptCommand& c);

    ScriptInput input_;
    std::function<std::string()> stateDump_;
    Picture picture_;
};

// The speaker's tones as the `tones` command writes them.
std::string ToneList(const std::vector<Tone>& tones);

} // namespace blx
