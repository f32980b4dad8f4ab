// The player's settings file: `key = value` lines, `#` starts a comment. Its keys are the window's
// host options without the leading dashes (scale, fullscreen, scaling, renderer, vsync, volume,
// pause-on-focus-loss, dead-zone, mute-key, paddle-button-key, screenshot-key, pause-key), plus
// remember-window = on|off and window-size = WxH, which the window rewrites when it closes if
// remember-window is on. The file is $XDG_CONFIG_HOME/blx/blx.conf (default ~/.config/blx/blx.conf),
// or the one --config names; a headless run reads none unless --config names one.
//
// The options of a run, weakest first: the defaults, the settings file, the machine options a
// recording carries in its header (session/Recorder.h), the command line.
#pragma once
#include "session/Options.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace blx {

// What the settings file says about the window itself.
struct WindowMemory
{
    bool remember = false;
    int width = 0, height = 0; // 0: not known
    std::optional<std::filesystem::path> file;
};

struct RunOptions
{
    HostOptions host;
    WindowMemory window;
};

// The environment's value of a name, or null: the process's own, or a stand-in for the tests.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* ProcessEnvironment(const char* name);

// The user's home: $HOME, or the current folder without one.
std::filesystem::path UserHome(const EnvironmentLookup& env = ProcessEnvironment);
// The user's configuration folder: $XDG_CONFIG_HOME where it is absolute, else the home's .config.
std::filesystem::path UserConfigFolder(const EnvironmentLookup& env = ProcessEnvironment);

// The usual settings file, in the user's configuration folder.
std::filesystem::path DefaultSettingsFile();

// Applies the settings in `text` (read from `file`) on top of `options`; each bad line adds one
// warning naming the file and the line, and the rest applies.
void ApplySettings(const std::string& text, const std::filesystem::path& file, HostOptions& options,
                   WindowMemory& window, std::vector<std::string>& warnings);

// The options of a run from its command line, with the settings file and a recording's header
// beneath it. Throws OptionError for a bad command line; warnings go to `warnings`.
RunOptions LoadRunOptions(const std::vector<std::string>& args, std::vector<std::string>& warnings);

// Writes the window's fullscreen state and size into the settings file, keeping every other line.
// Returns false when the file cannot be written.
bool RememberWindow(const std::filesystem::path& file, bool fullscreen, int width, int height);

} // namespace blx
