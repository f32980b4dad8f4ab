#include "session/Settings.h"

#include "session/Recorder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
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

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<std::pair<int, int>> ParseSize(std::string_view text)
{
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    int w = 0, h = 0;
    const auto number = [](std::string_view t, int& v) {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return !t.empty() && ec == std::errc() && end == t.data() + t.size();
    };
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h) || w < 320 || h < 240 || w > 16384 ||
        h > 16384)
        return std::nullopt;
    return std::pair{w, h};
}

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

const char* ProcessEnvironment(const char* name)
{
    return std::getenv(name);
}

std::filesystem::path UserHome(const EnvironmentLookup& env)
{
    const char* home = env("HOME");
    return home && *home ? home : ".";
}

std::filesystem::path UserConfigFolder(const EnvironmentLookup& env)
{
    const char* config = env("XDG_CONFIG_HOME");
    if (config && *config == '/')
        return config;
    return UserHome(env) / ".config";
}

std::filesystem::path DefaultSettingsFile()
{
    return UserConfigFolder() / "blx" / "blx.conf";
}

void ApplySettings(const std::string& text, const std::filesystem::path& file, HostOptions& options,
                   WindowMemory& window, std::vector<std::string>& warnings)
{
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string_view s = raw;
        if (line == 1 && s.starts_with("\xEF\xBB\xBF"))
            s.remove_prefix(3);
        if (const size_t hash = s.find('#'); hash != std::string_view::npos)
            s = s.substr(0, hash);
        s = Trim(s);
        if (s.empty())
            continue;
        const auto warn = [&](const std::string& what) {
            warnings.push_back(file.string() + " line " + std::to_string(line) + ": " + what);
        };
        const size_t eq = s.find('=');
        if (eq == std::string_view::npos) {
            warn("not a 'key = value' line");
            continue;
        }
        const std::string key(Trim(s.substr(0, eq))), value(Trim(s.substr(eq + 1)));
        if (key == "remember-window") {
            if (value == "on" || value == "off")
                window.remember = value == "on";
            else
                warn("remember-window takes on or off, not '" + value + "'");
        } else if (key == "window-size") {
            if (const auto size = ParseSize(value)) {
                window.width = size->first;
                window.height = size->second;
            } else {
                warn("window-size takes WIDTHxHEIGHT (at least 320x240), not '" + value + "'");
            }
        } else if (std::find(std::begin(OptionKeys), std::end(OptionKeys), key) != std::end(OptionKeys)) {
            try {
                options = ParseHostOptions({"--" + key + "=" + value}, options);
            } catch (const OptionError& e) {
                warn(e.what());
            }
        } else {
            warn("unknown key '" + key + "'");
        }
    }
}

RunOptions LoadRunOptions(const std::vector<std::string>& args, std::vector<std::string>& warnings)
{
    const HostOptions given = ParseHostOptions(args); // throws for a bad command line
    RunOptions run;
    HostOptions base;
    if (given.config || (!given.headless && !given.help && !given.version)) {
        const std::filesystem::path file = given.config ? *given.config : DefaultSettingsFile();
        run.window.file = file;
        if (const auto text = ReadFile(file))
            ApplySettings(*text, file, base, run.window, warnings);
        else if (given.config)
            warnings.push_back(file.string() + ": cannot read the settings file");
    }
    // A recording brings the machine it was made on.
    const auto& session = given.script ? given.script : given.replay;
    if (session) {
        if (const auto text = ReadFile(*session)) {
            try {
                base = ParseHostOptions(RecordedOptions(*text), base);
            } catch (const OptionError& e) {
                warnings.push_back(session->string() + ": " + e.what());
            }
        }
    }
    run.host = ParseHostOptions(args, base);
    if (run.host.headless && (run.host.record || run.host.replay))
        warnings.push_back("--record and --replay are for the window; a headless run ignores them");
    return run;
}

bool RememberWindow(const std::filesystem::path& file, bool fullscreen, int width, int height)
{
    std::string out;
    bool wroteFull = false, wroteSize = false;
    const std::string full = std::string("fullscreen = ") + (fullscreen ? "on" : "off");
    const std::string size = "window-size = " + std::to_string(width) + "x" + std::to_string(height);
    if (const auto text = ReadFile(file)) {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            const size_t eq = line.find('=');
            const std::string_view key =
                eq == std::string::npos ? std::string_view{} : Trim(std::string_view(line).substr(0, eq));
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
    if (!wroteFull)
        out += full + "\n";
    if (!wroteSize)
        out += size + "\n";
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
        o << out;
        o.close();
        if (!o)
            return false;
    }
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

} // namespace blx
