/*
 * Layers a run's options from text and writes the window's state back as text. LoadRunOptions
 * picks a settings file, has ApplySettings work through its lines, lays a recording's header over
 * the result and parses the command line last. Each layer passes the options so far as the base of
 * the next ParseHostOptions call, so later layers win. Bad settings become warnings, while a bad
 * command line throws. RememberWindow rewrites two lines in the same format.
 */
#include "session/Settings.h"

#include "formats/Files.h"
#include "formats/Message.h"
#include "session/Recorder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <span>
#include <sstream>

namespace blx {
namespace {

// Keys that are host options of the window.
constexpr std::string_view OptionKeys[] = {"scale",
                                           "fullscreen",
                                           "scaling",
                                           "renderer",
                                           "vsync",
                                           "volume",
                                           "pause-on-focus-loss",
                                           "dead-zone",
                                           "mute-key",
                                           "paddle-button-key",
                                           "screenshot-key",
                                           "pause-key"};

// The result points into the caller's text, which must outlive it. The '\r' is cut because getline
// removes only the '\n' of a CRLF line end.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits at the first 'x': 1280x960 gives {1280, 960}, while 640x480x2 fails because its second
// part, 480x2, is not a whole number to the end.
std::optional<std::pair<int, int>> ParseSize(std::string_view text)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    int w = 0, h = 0;
    const auto number = [](std::string_view t, int& v) {
        // from_chars skips no blanks and reports overflow in ec; the end check refuses trailing
        // text, so '640 x 480' fails on the blank after 640.
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return !t.empty() && ec == std::errc() && end == t.data() + t.size();
    };
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h) || w < 320 || h < 240 || w > 16384 ||
        h > 16384)
        return std::nullopt;
    return std::pair{w, h};
}

std::string TextOf(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The comment lines at the top of a script or recording, where its header is: never more than the
// first HeaderReadLimit bytes are read. Nothing when it cannot be read (running it says why).
std::string HeaderOf(const std::filesystem::path& session)
{
    try {
        const auto bytes = ReadRegularFile(session, HeaderReadLimit);
        if (!bytes)
            return "";
        std::string header;
        std::istringstream in(TextOf(*bytes));
        for (std::string line; std::getline(in, line) && line.starts_with("#");)
            header += line + "\n";
        return header;
    } catch (const FileError&) {
        return "";
    }
}

} // namespace

const char* ProcessEnvironment(const char* name)
{
    return std::getenv(name);
}

std::optional<std::filesystem::path> UserHome(const EnvironmentLookup& env)
{
    const char* home = env("HOME");
    if (home && *home == '/')
        return std::filesystem::path(home);
    return std::nullopt;
}

// An unset, empty or relative XDG_CONFIG_HOME falls through to the home: HOME=/home/player then
// gives /home/player/.config.
std::optional<std::filesystem::path> UserConfigFolder(const EnvironmentLookup& env)
{
    const char* config = env("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return std::filesystem::path(config);
    if (const auto home = UserHome(env))
        return *home / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> DefaultSettingsFile(const EnvironmentLookup& env)
{
    if (const auto folder = UserConfigFolder(env))
        return *folder / "blx" / "blx.conf";
    return std::nullopt;
}

std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file,
                                            std::vector<std::string>& warnings)
{
    try {
        // No bytes and a FileError both give nothing, but only the error warns here;
        // LoadRunOptions itself warns when a file named by --config is missing.
        if (const auto bytes = ReadRegularFile(file, SettingsFileLimit, Longer::Refuse))
            return TextOf(*bytes);
    } catch (const FileError& e) {
        warnings.push_back(std::string(e.what()) + ": the settings file is not read");
    }
    return std::nullopt;
}

void ApplySettings(const std::string& text, const std::filesystem::path& file, HostOptions& options,
                   WindowMemory& window, std::vector<std::string>& warnings)
{
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string_view s = raw;
        // A UTF-8 byte order mark would otherwise become part of the first key and make it
        // unknown.
        if (line == 1 && s.starts_with("\xEF\xBB\xBF"))
            s.remove_prefix(3);
        // The cut comes before the split at '=', so a value cannot contain '#'.
        if (const size_t hash = s.find('#'); hash != std::string_view::npos)
            s = s.substr(0, hash);
        s = Trim(s);
        if (s.empty())
            continue;
        const auto warn = [&](const std::string& what) {
            warnings.push_back(Shown(file.string()) + " line " + std::to_string(line) + ": " + what);
        };
        const size_t eq = s.find('=');
        if (eq == std::string_view::npos) {
            warn("not a 'key = value' line: '" + Shown(s) + "'");
            continue;
        }
        const std::string key(Trim(s.substr(0, eq))), value(Trim(s.substr(eq + 1)));
        if (key == "remember-window") {
            if (value == "on" || value == "off")
                window.remember = value == "on";
            else
                warn("remember-window takes on or off, not '" + Shown(value) + "'");
        } else if (key == "window-size") {
            // Both sides are set together, so a bad size leaves the earlier pair in place.
            if (const auto size = ParseSize(value)) {
                window.width = size->first;
                window.height = size->second;
            } else {
                warn("window-size takes WIDTHxHEIGHT (at least 320x240), not '" + Shown(value) + "'");
            }
        } else if (std::find(std::begin(OptionKeys), std::end(OptionKeys), key) != std::end(OptionKeys)) {
            try {
                // 'volume = 50' is parsed as --volume=50 on top of the options so far. A throw
                // skips the assignment, so what earlier lines set stays.
                options = ParseHostOptions({"--" + key + "=" + value}, options);
            } catch (const OptionError& e) {
                warn(e.what());
            }
        } else {
            // Options outside OptionKeys, such as config or replay, end here, so a settings file
            // cannot set them.
            warn("unknown key '" + Shown(key) + "'");
        }
    }
}

RunOptions LoadRunOptions(const std::vector<std::string>& args, std::vector<std::string>& warnings)
{
    // This first pass tells which files to read; the arguments are parsed again at the end, over
    // the finished base.
    const HostOptions given = ParseHostOptions(args); // throws for a bad command line
    RunOptions run;
    HostOptions base;
    // Without a usable home no settings file is read, nor written when the window closes.
    const auto file = given.config ? given.config
                                   : (!given.headless && !given.help && !given.version ? DefaultSettingsFile()
                                                                                       : std::nullopt);
    if (file) {
        // Set before the read, so the path is kept for writing even when the file does not exist
        // yet.
        run.window.file = file;
        if (const auto text = ReadSettingsFile(*file, warnings))
            ApplySettings(*text, *file, base, run.window, warnings);
        else if (std::error_code ec; given.config && !std::filesystem::exists(*file, ec))
            warnings.push_back(Shown(file->string()) + ": no such settings file");
    }
    // A recording brings the machine it was made on; a replay in the window as a headless run.
    for (const auto& session : {given.script, given.replay})
        if (session) {
            const std::string header = HeaderOf(*session);
            // Taken before the options are parsed, so the level set stands even when they are
            // refused.
            run.recordedLevelSet = RecordedLevelSet(header);
            try {
                base = ParseHostOptions(RecordedOptions(header), base);
            } catch (const OptionError& e) {
                warnings.push_back(Shown(session->string()) + ": " + e.what());
            }
            // Only the first session given counts: with a script, the replay's header is not read.
            break;
        }
    // With volume = 50 in the settings file, --volume=80 gives 80 here; arguments without a volume
    // leave the base's value.
    run.host = ParseHostOptions(args, base);
    if (run.host.headless && (run.host.record || run.host.replay))
        warnings.push_back("--record and --replay are for the window; a headless run ignores them");
    return run;
}

// Copies the text line by line, swaps in the two window lines and writes it all at once. A failed
// read returns before the write, so the file is not replaced.
std::string RememberWindow(const std::filesystem::path& file, bool fullscreen, int width, int height)
{
    // A settings file that is a link (into a dotfiles folder, say) stays one: its target is written.
    std::filesystem::path target = file;
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        // canonical follows the whole chain of links and needs its end to exist, so a dangling
        // link returns the message below.
        target = std::filesystem::canonical(file, ec);
        if (ec)
            return Shown(file.string()) + ": a link to nothing that can be written (" + ec.message() + ")";
    }
    std::string out;
    bool wroteFull = false, wroteSize = false;
    const std::string full = std::string("fullscreen = ") + (fullscreen ? "on" : "off");
    const std::string size = "window-size = " + std::to_string(width) + "x" + std::to_string(height);
    try {
        // Refuse matters here: a text cut at the limit would lose its remaining lines when written
        // back.
        if (const auto bytes = ReadRegularFile(target, SettingsFileLimit, Longer::Refuse)) {
            std::istringstream in(TextOf(*bytes));
            std::string line;
            while (std::getline(in, line)) {
                const size_t eq = line.find('=');
                // '# fullscreen = on' yields the key '# fullscreen', which matches neither name,
                // so commented-out settings are copied unchanged. A line without '=' gets an empty
                // key and is copied too.
                const std::string_view key =
                    eq == std::string::npos ? std::string_view{} : Trim(std::string_view(line).substr(0, eq));
                // Repeated lines are all replaced, because ApplySettings lets the last one win.
                if (key == "fullscreen") {
                    out += full + "\n";
                    wroteFull = true;
                } else if (key == "window-size") {
                    out += size + "\n";
                    wroteSize = true;
                } else {
                    out += line + "\n";
                }
            }
        }
        // A missing or empty file gets here with both flags false and becomes just these two
        // lines.
        if (!wroteFull)
            out += full + "\n";
        if (!wroteSize)
            out += size + "\n";
        std::filesystem::create_directories(target.parent_path(), ec);
        WriteFileSafely(target, std::span(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
    } catch (const FileError& e) {
        return e.what();
    }
    return "";
}

} // namespace blx
