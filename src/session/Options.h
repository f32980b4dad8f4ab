// The host options every program takes, parsed from the command line; what is left are the program's
// own positional arguments.
#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace blx {

struct HostOptions
{
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> levelsDir; // a pack of levels laid over the data set
    std::optional<std::filesystem::path> saveDir;   // where the game's own files go (--save)
    std::optional<double> startSeconds;             // time of day at power-on
    int scale = 0; // window size in multiples of 320 x 240; 0 = as large as fits
    bool fullscreen = false;
    std::string scaling = "sharp"; // sharp, integer or stretch
    std::string renderer = "auto"; // auto, software or accelerated
    bool vsync = true;
    int cpuClass = 486;
    std::string svga = "vesa";
    int videoKb = 2048;
    int mouseButtons = 3;
    // The window's conveniences (window/Player.h); the settings file sets them too.
    std::optional<std::filesystem::path> config; // the settings file instead of the usual one
    int volume = 70;                             // 0..100
    bool pauseOnFocusLoss = true;
    int deadZone = 15; // percent of the gamepad stick's travel that does nothing
    std::string muteKey = "Alt+M", paddleButtonKey = "Left Ctrl", screenshotKey = "F12", pauseKey = "Pause";
    std::optional<std::filesystem::path> record, replay;
    bool help = false;
    bool version = false;
    std::vector<std::string> positional;
};

// A command line the host cannot take; the message names the option.
struct OptionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name on top of `base`. Throws OptionError.
HostOptions ParseHostOptions(const std::vector<std::string>& args, HostOptions base = {});

// "HH:MM:SS" or "HH:MM:SS.cc" as seconds since midnight; nothing when malformed.
std::optional<double> ParseTimeOfDay(std::string_view text);

// The option lines of --help.
std::string HostOptionsHelp();

} // namespace blx
