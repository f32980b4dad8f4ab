/*
 * Plays a list of timed commands against the emulated PC, with its frame counter as the clock.
 * Start runs what is due before the first retrace; each Retrace then offers leftover keys to the
 * PC and carries on from the same place in the list. Commands run back to back until a wait sets
 * the frame to resume at. Once the list and its last wait are over, a retrace ends the run by
 * throwing PowerOff.
 */
#include "host/ScriptHost.h"

#include "pc/Fatal.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace blx {
namespace {

void WriteText(const ScriptCommand& c, const std::string& text)
{
    std::ofstream out(c.file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so a write that fails only at this point still shows in
    // the test below.
    out.close();
    if (!out)
        throw ScriptError(c.line, "cannot write " + c.file.string());
}

} // namespace

std::string ToneList(const std::vector<Tone>& tones)
{
    std::string out;
    char line[96];
    for (const Tone& t : tones) {
        // Nanoseconds become milliseconds: a 440 Hz tone at 1500000 ns lasting 250000000 ns gives
        // "1.500 440 250.000".
        std::snprintf(line, sizeof line, "%.3f %g %.3f\n", double(t.startNs) / 1e6, t.hz,
                      double(t.durationNs) / 1e6);
        out += line;
    }
    return out;
}

ScriptHost::ScriptHost(std::vector<ScriptCommand> script, std::function<std::string()> stateDump)
    : script_(std::move(script)), stateDump_(std::move(stateDump))
{}

bool ScriptHost::ChildRunning(Pc&)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

void ScriptHost::Start(Pc& pc)
{
    RunDue(pc);
}

void ScriptHost::Retrace(Pc& pc)
{
    FeedKeys(pc);
    RunDue(pc);
    if (next_ == script_.size() && pc.FrameCount() >= resumeFrame_)
        throw PowerOff{RanOut};
}

void ScriptHost::RunDue(Pc& pc)
{
    // A wait of 10 met at frame 5 stops the loop until frame 15; a wait of 0 lets it go straight
    // on.
    while (next_ < script_.size() && pc.FrameCount() >= resumeFrame_) {
        const ScriptCommand& c = script_[next_++];
        if (c.kind == ScriptCommand::Kind::Wait)
            resumeFrame_ = pc.FrameCount() + uint64_t(c.frames);
        else
            Run(pc, c);
    }
}

void ScriptHost::Run(Pc& pc, const ScriptCommand& c)
{
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Wait:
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
        pendingKeys_.insert(pendingKeys_.end(), c.keys.begin(), c.keys.end());
        FeedKeys(pc);
        break;
    case Kind::Snap:
        RenderPicture(pc, picture_);
        try {
            WritePng(c.file, picture_);
        } catch (const std::runtime_error& e) {
            throw ScriptError(c.line, e.what());
        }
        break;
    case Kind::Screen:
        WriteText(c, pc.Text().ToUtf8());
        break;
    case Kind::State:
        WriteText(c, stateDump_ ? stateDump_() : std::string("{}\n"));
        break;
    case Kind::Tones:
        WriteText(c, ToneList(pc.Sound().Played()));
        break;
    }
}

void ScriptHost::FeedKeys(Pc& pc)
{
    // A key leaves the queue only once Push accepts it, so a refused key stays in front and the
    // typing order holds.
    while (!pendingKeys_.empty() && pc.Keys().Push(pendingKeys_.front().ascii, pendingKeys_.front().scan))
        pendingKeys_.pop_front();
}

} // namespace blx
