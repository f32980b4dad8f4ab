// A script's input played into the PC at the start of each retrace: `wait`, `mouse`, `buttons` and
// keys (fed into the BIOS buffer as it has room, so a long `type` is not cut off at 15 keys). The
// other commands (pictures, screens, dumps, tones) go to the host that runs the script.
#pragma once
#include "pc/Pc.h"
#include "script/Script.h"

#include <deque>
#include <functional>
#include <vector>

namespace blx {

class ScriptInput
{
public:
    explicit ScriptInput(std::vector<ScriptCommand> script) : script_(std::move(script)) {}

    // Runs what is due at this frame (at power-on, then at every retrace); `output` is called for each
    // command that is not input.
    void Run(Pc& pc, const std::function<void(const ScriptCommand&)>& output = {});
    // Commands are still to come, or the last wait has not yet passed.
    bool CommandsLeft(const Pc& pc) const { return next_ < script_.size() || pc.FrameCount() < resumeFrame_; }
    // Typed keys are still waiting for room in the buffer.
    bool KeysLeft() const { return !pendingKeys_.empty(); }

private:
    void FeedKeys(Pc& pc);

    std::vector<ScriptCommand> script_;
    size_t next_ = 0;
    uint64_t resumeFrame_ = 0;
    std::deque<KeyStroke> pendingKeys_;
};

} // namespace blx
