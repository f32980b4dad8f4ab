/*
 * Runs a script against the PC without a window. Start and each Retrace let ScriptInput play the
 * commands that are due; it handles input itself and calls back into Output for the commands that
 * write files. A failed write becomes a ScriptError with the line of its command. Once no command
 * or wait is left, Retrace ends the run by throwing PowerOff.
 */
#include "script/ScriptHost.h"

#include "formats/Files.h"
#include "pc/Fatal.h"
#include "session/Screenshot.h"

#include <chrono>
#include <cstdio>
#include <span>
#include <thread>

namespace blx {
namespace {

// Writes an output file of the script through the file layer: a link or a write-protected file in
// its place is refused, and a reader never sees half a file.
void WriteText(const ScriptCommand& c, const std::string& text)
{
    try {
        WriteFileSafely(c.file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const FileError& e) {
        throw ScriptError(c.line, e.what());
    }
}

} // namespace

// Times are kept in nanoseconds and written in milliseconds: a start of 1500000, 440 Hz and a
// duration of 20000000 give "1.500 440 20.000".
std::string ToneList(const std::vector<Tone>& tones)
{
    std::string out;
    char line[96];
    for (const Tone& t : tones) {
        std::snprintf(line, sizeof line, "%.3f %g %.3f\n", double(t.startNs) / 1e6, t.hz,
                      double(t.durationNs) / 1e6);
        out += line;
    }
    return out;
}

ScriptHost::ScriptHost(std::vector<ScriptCommand> script, std::function<std::string()> stateDump)
    : input_(std::move(script)), stateDump_(std::move(stateDump))
{}

// The sleep is real time and leaves the PC's clock untouched; it keeps a caller that polls in a
// loop from spinning.
bool ScriptHost::ChildRunning(Pc&)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

void ScriptHost::Start(Pc& pc)
{
    input_.Run(pc, [&](const ScriptCommand& c) { Output(pc, c); });
}

void ScriptHost::Retrace(Pc& pc)
{
    // Commands run before the check, so those after the last wait are still carried out in the
    // retrace that ends the run. Keys still waiting for buffer room do not prolong it.
    Start(pc);
    if (!input_.CommandsLeft(pc))
        throw PowerOff{RanOut};
}

void ScriptHost::Output(Pc& pc, const ScriptCommand& c)
{
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Snap:
    case Kind::Shot:
        // Both commands render the same picture; `snap` writes it as it is, `shot` first passes it
        // through ScreenshotPicture with the size from the script.
        RenderPicture(pc, picture_);
        try {
            WritePng(c.file,
                     c.kind == Kind::Shot ? ScreenshotPicture(picture_, c.width, c.height) : picture_);
        } catch (const std::runtime_error& e) {
            throw ScriptError(c.line, e.what());
        }
        break;
    case Kind::Screen:
        WriteText(c, pc.Text().ToUtf8());
        break;
    case Kind::State:
        // A host built without a state dump still writes a valid, empty JSON object.
        WriteText(c, stateDump_ ? stateDump_() : std::string("{}\n"));
        break;
    case Kind::Tones:
        WriteText(c, ToneList(pc.Sound().Played()));
        break;
    default: // input, which ScriptInput has played
        break;
    }
}

} // namespace blx
