/*
 * Plays a script into the PC as frames pass. Run carries out commands in order until a wait holds
 * it back, and takes up at the same place on a later call. Keys go through a queue of their own,
 * which FeedKeys empties into the keyboard buffer as far as it has room.
 */
#include "script/ScriptInput.h"

namespace blx {

void ScriptInput::Run(Pc& pc, const std::function<void(const ScriptCommand&)>& output)
{
    // Keys left over from earlier calls go in first, even while a wait is running.
    FeedKeys(pc);
    while (next_ < script_.size() && pc.FrameCount() >= resumeFrame_) {
        const ScriptCommand& c = script_[next_++];
        using Kind = ScriptCommand::Kind;
        switch (c.kind) {
        case Kind::Wait:
            // "wait 3" at frame 10 stops the loop until frame 13. "wait 0" does not stop it, so
            // the next command runs in the same call.
            resumeFrame_ = pc.FrameCount() + uint64_t(c.frames);
            break;
        case Kind::Mouse:
            pc.Mouse().SetPosition(c.x, c.y);
            if (c.buttons)
                pc.Mouse().SetButtons(uint16_t(*c.buttons));
            break;
        case Kind::Buttons:
            pc.Mouse().SetButtons(uint16_t(*c.buttons));
            break;
        case Kind::Keys:
            // New keys join behind those still waiting, which keeps the typed order.
            pendingKeys_.insert(pendingKeys_.end(), c.keys.begin(), c.keys.end());
            FeedKeys(pc);
            break;
        default:
            if (output)
                output(c);
            break;
        }
    }
}

void ScriptInput::FeedKeys(Pc& pc)
{
    // A key leaves the queue only after Push has accepted it, so a full buffer delays keys but
    // loses none.
    while (!pendingKeys_.empty() && pc.Keys().Push(pendingKeys_.front().ascii, pendingKeys_.front().scan))
        pendingKeys_.pop_front();
}

} // namespace blx
