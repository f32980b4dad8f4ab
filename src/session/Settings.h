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
    // The level set the script's or replay's header names (session/Recorder.h), if it names one.
    std::optional<std::string> recordedLevelSet;
};

// The environment's value of a name, or null: the process's own, or a stand-in for the tests.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* ProcessEnvironment(const char* name);

// The user's home: $HOME where it is absolute; nothing without a usable one (never the current
// folder, which may be a data folder or anyone's).
std::optional<std::filesystem::path> UserHome(const EnvironmentLookup& env = ProcessEnvironment);
// The user's configuration folder: $XDG_CONFIG_HOME where it is absolute, else the home's .config;
// nothing without either.
std::optional<std::filesystem::path> UserConfigFolder(const EnvironmentLookup& env = ProcessEnvironment);

// The usual settings file, in the user's configuration folder; nothing without one.
std::optional<std::filesystem::path> DefaultSettingsFile(const EnvironmentLookup& env = ProcessEnvironment);

// The most of a settings file that is read: a longer one is refused with one warning.
inline constexpr size_t SettingsFileLimit = 64 * 1024;
// The most of a script or recording read for its header, the comment lines at its top.
inline constexpr size_t HeaderReadLimit = 4096;

// The text of the settings file, or nothing when there is none; a file that cannot be read (a folder,
// a FIFO or a device in its place, one larger than SettingsFileLimit) adds one warning saying why.
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file,
                                            std::vector<std::string>& warnings);

// Applies the settings in `text` (read from `file`) on top of `options`; each bad line adds one
// warning naming the file and the line, and the rest applies.
void ApplySettings(const std::string& text, const std::filesystem::path& file, HostOptions& options,
                   WindowMemory& window, std::vector<std::string>& warnings);

// The options of a run from its command line, with the settings file and a recording's header
// beneath it. Throws OptionError for a bad command line; warnings go to `warnings`.
RunOptions LoadRunOptions(const std::vector<std::string>& args, std::vector<std::string>& warnings);

// Writes the window's fullscreen state and size into the settings file, keeping every other line,
// through the file layer (a new file beside it, synced and renamed; its mode kept; a write-protected
// file left alone). A settings file that is a link has its target written and stays a link. Returns
// why it could not be written, or "" when it was.
std::string RememberWindow(const std::filesystem::path& file, bool fullscreen, int width, int height);

} // namespace blx
