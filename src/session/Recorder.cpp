#include "session/Recorder.h"

#include "session/Options.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace blx {
namespace {

constexpr std::string_view HeaderMark = "# blx-options:";

std::string TimeText(double seconds)
{
    const long long cents = std::llround(seconds * 100) % (24LL * 3600 * 100);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", cents / 360000, cents / 6000 % 60,
                  cents / 100 % 60, cents % 100);
    return text;
}

} // namespace

std::vector<std::string> RecordedOptions(const std::string& scriptText)
{
    static constexpr std::string_view Taken[] = {"--time", "--cpu", "--svga", "--vram", "--mouse"};
    std::vector<std::string> args;
    std::istringstream in(scriptText);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with(HeaderMark))
            continue;
        std::istringstream words(line.substr(HeaderMark.size()));
        std::string name, value;
        while (words >> name >> value)
            for (const auto t : Taken)
                if (name == t) {
                    args.push_back(name);
                    args.push_back(value);
                }
    }
    return args;
}

double RecordableTimeOfDay(double seconds)
{
    return ParseTimeOfDay(TimeText(seconds)).value_or(0);
}

std::string RecordingHeader(const MachineConfig& config)
{
    return std::string(HeaderMark) + " --time " + TimeText(config.startSeconds) + " --cpu " +
           std::to_string(config.cpuClass) + " --svga " + config.svga + " --vram " +
           std::to_string(config.videoKb) + " --mouse " + std::to_string(config.mouseButtons) + "\n";
}

Recorder::Recorder(const std::filesystem::path& file, const MachineConfig& config, uint64_t startFrame)
    : out_(file, std::ios::binary | std::ios::trunc), file_(file), frame_(startFrame)
{
    out_ << "# A session recorded in the window: blxmain --script FILE replays it headless.\n"
         << RecordingHeader(config) << std::flush;
    if (!out_)
        throw std::runtime_error("cannot write the recording " + file.string());
}

Recorder::~Recorder() = default;

void Recorder::Wait(uint64_t frame)
{
    if (frame > frame_)
        out_ << "wait " << frame - frame_ << "\n";
    frame_ = frame;
}

void Recorder::Input(uint64_t frame, std::optional<Point> pointer, uint16_t buttons,
                     const std::vector<KeyStroke>& keys)
{
    if (finished_ || failed_ || (!pointer && buttons == buttons_ && keys.empty()))
        return;
    Wait(frame);
    if (pointer) {
        out_ << "mouse " << pointer->x << " " << pointer->y;
        if (buttons != buttons_)
            out_ << " " << buttons;
        out_ << "\n";
    } else if (buttons != buttons_) {
        out_ << "buttons " << buttons << "\n";
    }
    buttons_ = buttons;
    for (const KeyStroke& k : keys)
        out_ << "key " << KeyName(k) << "\n";
    out_.flush(); // one frame's lines at once: a cut recording ends on a whole line
    if (!out_) {
        failed_ = true;
        std::cerr << "blx: cannot write the recording " << file_.string() << "; recording stopped\n";
    }
}

void Recorder::Finish(uint64_t frame)
{
    if (finished_ || failed_)
        return;
    finished_ = true;
    Wait(frame);
    out_.flush();
}

} // namespace blx
