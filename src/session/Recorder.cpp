/*
 * Writes a window session as script text and reads back the header lines of such a script. The
 * constructor writes the header, Input adds the lines of each frame that has something new, and
 * Finish adds the last wait and closes the file. Lines gather in out_ and reach the file through
 * WriteOut; once a write fails, failed_ turns later calls into no-ops.
 */
#include "session/Recorder.h"

#include "formats/Message.h"
#include "session/Folders.h"
#include "session/Options.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace blx {
namespace {

// Writer and reader share these marks, so a changed mark also stops older recordings from being
// recognised.
constexpr std::string_view HeaderMark = "# blx-options:";
constexpr std::string_view LevelsMark = "# blx-levels:";

std::string TimeText(double seconds)
{
    // Rounding comes before splitting so that it carries: 59.999 becomes 6000 hundredths and
    // prints 00:01:00.00, not a second of 60. The remainder wraps 86399.999 to 00:00:00.00, which
    // ParseTimeOfDay accepts where it would refuse 24:00:00.
    const long long cents = std::llround(seconds * 100) % (24LL * 3600 * 100);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", cents / 360000, cents / 6000 % 60,
                  cents / 100 % 60, cents % 100);
    return text;
}

} // namespace

std::vector<std::string> RecordedOptions(const std::string& scriptText)
{
    // Other options in a script's header, such as --save, are ignored.
    static constexpr std::string_view Taken[] = {"--time", "--cpu", "--svga", "--vram", "--mouse"};
    std::vector<std::string> args;
    std::istringstream in(scriptText);
    std::string line;
    // The header is the comment lines at the top; the first line that is not one ends it.
    while (std::getline(in, line) && line.starts_with("#")) {
        if (!line.starts_with(HeaderMark))
            continue;
        std::istringstream words(line.substr(HeaderMark.size()));
        std::string name, value;
        // Words are taken strictly in pairs, so an option without a value would shift all that
        // follow it, and "--cpu=386" is not recognised. Values are passed on unchecked.
        while (words >> name >> value)
            for (const auto t : Taken)
                if (name == t) {
                    args.push_back(name);
                    args.push_back(value);
                }
    }
    return args;
}

std::string LevelSetHeader(const std::string& dataSetId)
{
    return std::string(LevelsMark) + " " + dataSetId + "\n";
}

std::optional<std::string> RecordedLevelSet(const std::string& scriptText)
{
    std::istringstream in(scriptText);
    for (std::string line; std::getline(in, line) && line.starts_with("#");) {
        if (!line.starts_with(LevelsMark))
            continue;
        std::istringstream words(line.substr(LevelsMark.size()));
        std::string id;
        // A mark with nothing after it does not count; the search goes on through the header.
        if (words >> id)
            return id;
    }
    return std::nullopt;
}

double RecordableTimeOfDay(double seconds)
{
    // Goes through the text and back, so the result is the very number a replay will parse:
    // 100.006 becomes "00:01:40.01" and then 100.01.
    return ParseTimeOfDay(TimeText(seconds)).value_or(0);
}

std::string RecordingHeader(const MachineConfig& config)
{
    return std::string(HeaderMark) + " --time " + TimeText(config.startSeconds) + " --cpu " +
           std::to_string(config.cpuClass) + " --svga " + config.svga + " --vram " +
           std::to_string(config.videoKb) + " --mouse " + std::to_string(config.mouseButtons) + "\n";
}

Recorder::Recorder(const std::filesystem::path& file, const MachineConfig& config, uint64_t startFrame,
                   std::string program)
    : file_(file), program_(std::move(program)), frame_(startFrame)
{
    out_ << "# A session recorded in the window: blxmain --script FILE replays it headless.\n"
         << RecordingHeader(config) << LevelSetHeader(DataSetId(config.dataDir, config.packDir));
    try {
        file_.Append(out_.str());
        // Cleared only after the append went through; otherwise the next write would repeat the
        // header.
        out_.str("");
    } catch (const FileError& e) {
        throw std::runtime_error(std::string("cannot write the recording ") + e.what());
    }
}

bool Recorder::WriteOut()
{
    try {
        file_.Append(out_.str());
        out_.str("");
        return true;
    } catch (const FileError& e) {
        failed_ = true;
        Tell(std::cerr, program_,
             std::string("cannot write the recording ") + e.what() + "; recording stopped");
        return false;
    }
}

// Does not call Finish: without that call the recording lacks its closing wait.
Recorder::~Recorder() = default;

void Recorder::Wait(uint64_t frame)
{
    // Waits are relative: from frame 100 to 103 gives "wait 3", and a second call at 103 writes
    // nothing.
    if (frame > frame_)
        out_ << "wait " << frame - frame_ << "\n";
    frame_ = frame;
}

void Recorder::Input(uint64_t frame, std::optional<Point> pointer, uint16_t buttons,
                     const std::vector<KeyStroke>& keys)
{
    // Idle frames return before Wait, so frame_ stays put and the next input's wait covers them
    // all.
    if (finished_ || failed_ || (!pointer && buttons == buttons_ && keys.empty()))
        return;
    Wait(frame);
    if (pointer) {
        out_ << "mouse " << pointer->x << " " << pointer->y;
        // The buttons are added only when they changed; the branch below handles a change without
        // movement.
        if (buttons != buttons_)
            out_ << " " << buttons;
        out_ << "\n";
    } else if (buttons != buttons_) {
        out_ << "buttons " << buttons << "\n";
    }
    buttons_ = buttons;
    for (const KeyStroke& k : keys)
        out_ << "key " << KeyName(k) << "\n";
    WriteOut(); // one frame's lines at once: a cut recording ends on a whole line
}

void Recorder::Finish(uint64_t frame)
{
    if (finished_ || failed_)
        return;
    // Set first, so a second Finish, or an Input after it, does nothing.
    finished_ = true;
    Wait(frame);
    if (WriteOut()) {
        try {
            file_.Close();
        } catch (const FileError& e) {
            Tell(std::cerr, program_, std::string("cannot write the recording ") + e.what());
        }
    }
}

} // namespace blx
