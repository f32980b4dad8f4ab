#include "programs/HostMain.h"

#include "script/ScriptHost.h"
#include "session/InstallPaths.h"
#include "session/Options.h"
#include "window/Desktop.h"
#ifdef __EMSCRIPTEN__
#include "web/WebHost.h"
#include <emscripten.h>
#else
#include "window/SdlHost.h"
#endif
#include "pc/Fatal.h"
#include "session/Recorder.h"
#include "session/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <unistd.h>

namespace blx {
namespace {

constexpr const char* Version = "1.0";
// The host of a run that is not headless: the browser page in the web build, else the SDL window.
#ifdef __EMSCRIPTEN__
using WindowHost = WebHost;
#else
using WindowHost = SdlHost;
#endif
constexpr double HeadlessStart = 12 * 3600.0;

double LocalTimeOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto sub = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + sub;
}

std::string Usage(const ProgramEntry& entry)
{
    return "Usage: " + entry.name + " [HOST OPTIONS]" +
           (entry.arguments.empty() ? "" : " " + entry.arguments) + "\n";
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(uint8_t(c)));
    return text;
}

// "a, b and c"
std::string Listed(const std::vector<std::string>& items, const char* last)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? std::string(" ") + last + " " : ", ") + items[i];
    return text;
}

// The names of the regular files in `dir`, lower-cased.
std::vector<std::string> LowerFileNames(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec))
            names.push_back(Lower(entry.path().filename().string()));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec || !exe.is_absolute() ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::string> MissingDataFiles(const std::filesystem::path& dir,
                                          const std::vector<std::string>& dataSet)
{
    if (dataSet.empty())
        return {};
    const auto present = LowerFileNames(dir);
    std::vector<std::string> missing;
    for (const auto& name : dataSet)
        if (!std::binary_search(present.begin(), present.end(), Lower(name)))
            missing.push_back(name);
    return missing;
}

std::vector<std::filesystem::path> DataFolderPlaces(const std::filesystem::path& current,
                                                    const std::filesystem::path& programDir)
{
    if (programDir.empty())
        return {current};
    return {current, programDir / "data", (programDir / InstalledDataFolder).lexically_normal()};
}

std::optional<std::filesystem::path> DefaultDataFolder(const std::filesystem::path& current,
                                                       const std::filesystem::path& programDir,
                                                       const std::vector<std::string>& dataSet)
{
    for (const auto& place : DataFolderPlaces(current, programDir)) {
        std::error_code ec;
        if (std::filesystem::is_directory(place, ec) && MissingDataFiles(place, dataSet).empty())
            return place;
    }
    return std::nullopt;
}

std::string DataSetId(const std::filesystem::path& dir)
{
    constexpr uintmax_t Bound = 1 << 20; // no file of the set is larger; past it only the size counts
    uint64_t hash = 0xcbf29ce484222325;  // FNV-1a, 64 bits
    const auto mix = [&](const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            hash = (hash ^ uint8_t(bytes[i])) * 0x100000001b3;
    };
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = Lower(entry.path().filename().string());
        const std::string kind = Lower(entry.path().extension().string());
        if (entry.is_regular_file(ec) && kind == ".lev")
            files.emplace_back(name, entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<char> buffer(64 * 1024);
    for (const auto& [name, path] : files) {
        mix(name.c_str(), name.size() + 1);
        uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec)
            size = 0;
        const std::string sizeText = std::to_string(size) + ":";
        mix(sizeText.data(), sizeText.size());
        std::ifstream in(path, std::ios::binary);
        for (uintmax_t left = std::min(size, Bound); in && left > 0;) {
            in.read(buffer.data(), std::streamsize(std::min<uintmax_t>(left, buffer.size())));
            const auto got = size_t(in.gcount());
            if (got == 0)
                break;
            mix(buffer.data(), got);
            left -= got;
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text, 12);
}

std::optional<std::filesystem::path> PlayerSaveFolder(const std::string& dataSetId)
{
    const auto absolute = [](const char* value) {
        return value && *value && std::filesystem::path(value).is_absolute();
    };
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolute(xdg))
        return std::filesystem::path(xdg) / "blx" / dataSetId;
    if (const char* home = std::getenv("HOME"); absolute(home))
        return std::filesystem::path(home) / ".local" / "share" / "blx" / dataSetId;
    return std::nullopt;
}

std::string PrepareSaveFolder(const std::filesystem::path& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return ec.message();
    if (!std::filesystem::is_directory(dir, ec))
        return "not a folder";
    try {
        CheckFolderWritable(dir);
    } catch (const FileError& e) {
        return e.reason;
    }
    return "";
}

std::string UnreplaceableSavedFile(const std::filesystem::path& dir, const std::vector<std::string>& names)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (std::find(names.begin(), names.end(), Lower(name)) == names.end())
            continue;
        if (const auto problem = Unreplaceable(entry.path()))
            return name + ": " + problem->reason;
    }
    return "";
}

int RunHosted(int argc, char** argv, const ProgramEntry& entry)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const int code = RunHosted(args, entry, std::cout, std::cerr);
#ifdef __EMSCRIPTEN__
    // In the page the run has yielded to the browser and been resumed, so main's return would go
    // nowhere: the program ends here.
    std::cout.flush();
    emscripten_force_exit(code);
#endif
    return code;
}

int RunHosted(const std::vector<std::string>& args, const ProgramEntry& entry, std::ostream& out,
              std::ostream& err)
{
    HostOptions options;
    RunOptions runOptions;
    try {
        std::vector<std::string> warnings;
        runOptions = LoadRunOptions(args, warnings); // the settings file and a recording's machine beneath
        options = runOptions.host;
        for (const auto& w : warnings)
            err << entry.name << ": " << w << "\n";
    } catch (const OptionError& e) {
        err << entry.name << ": " << Printable(e.what()) << "\n"
            << Usage(entry) << "Try '" << entry.name << " --help'.\n";
        return exitcode::BadInput;
    }
    if (options.help) {
        out << Usage(entry) << entry.about << "\n\n" << HostOptionsHelp();
        return exitcode::Ended;
    }
    if (options.version) {
        out << entry.name << " " << Version << "\n";
        return exitcode::Ended;
    }
    if (options.positional.size() != entry.argumentCount) {
        err << entry.name << ": "
            << (entry.argumentCount == 0 ? "takes no arguments, only host options"
                                         : "takes " + entry.arguments)
            << "\n"
            << Usage(entry);
        return exitcode::BadInput;
    }
    std::vector<ScriptCommand> script;
    if (options.script) {
        try {
            script = LoadScript(*options.script);
        } catch (const ScriptError& e) {
            err << entry.name << ": " << Printable(options.script->string());
            if (e.line > 0)
                err << " line " << e.line;
            err << ": " << e.what() << "\n";
            return exitcode::BadInput;
        }
    }

    MachineConfig config;
    config.cpuClass = options.cpuClass;
    config.svga = options.svga;
    config.videoKb = options.videoKb;
    config.mouseButtons = options.mouseButtons;
    const auto programDir = ProgramFolder();
    if (options.dataDir) {
        const auto missing = MissingDataFiles(*options.dataDir, entry.dataSet);
        if (!missing.empty()) {
            err << entry.name << ": " << options.dataDir->string() << " does not hold the data set: no "
                << Listed(missing, "and") << "\n";
            return exitcode::Failed;
        }
        config.dataDir = *options.dataDir;
    } else {
        std::error_code ec;
        const auto current = std::filesystem::current_path(ec);
        if (const auto found = DefaultDataFolder(current, programDir, entry.dataSet)) {
            config.dataDir = *found;
        } else {
            std::vector<std::string> places;
            for (const auto& place : DataFolderPlaces(current, programDir))
                places.push_back(place.string());
            err << entry.name << ": no data set in " << Listed(places, "or")
                << " (name one with --data DIR)\n";
            return exitcode::Failed;
        }
    }
    if (!programDir.empty())
        config.programDirs = {programDir, (programDir / InstalledHelperFolder).lexically_normal()};
    std::optional<std::filesystem::path> save = options.saveDir;
    if (!save && !options.headless && entry.saves) {
        save = PlayerSaveFolder(DataSetId(config.dataDir));
        if (!save)
            err << entry.name << ": no save folder (neither XDG_DATA_HOME nor HOME names a folder): what "
                << "the game saves is kept for this run only\n";
    }
    if (save && entry.saves) {
        std::string problem = PrepareSaveFolder(*save);
        if (problem.empty()) {
            config.saveDir = *save;
            // A table there that cannot be replaced is still read; what the game writes stays in memory.
            problem = UnreplaceableSavedFile(*save, entry.savedFiles);
            config.saveReadOnly = !problem.empty();
        }
        if (!problem.empty())
            err << entry.name << ": cannot write the save folder " << save->string() << " (" << problem
                << "): what the game saves is kept for this run only\n";
    }
    if (!options.headless)
        SetWindowClass();
    config.startSeconds = options.startSeconds ? *options.startSeconds
                          : options.headless   ? HeadlessStart
                                               : LocalTimeOfDay();
    if (options.record)
        config.startSeconds = RecordableTimeOfDay(config.startSeconds); // as the header gives it back
#ifndef __EMSCRIPTEN__ // the page has no gamepad, settings window or recordings
    PlayerOptions player;
    if (!options.headless) {
        try {
            player = PlayerOptionsFrom(options, runOptions.window);
        } catch (const ScriptError& e) {
            err << entry.name << ": " << options.replay->string();
            if (e.line > 0)
                err << " line " << e.line;
            err << ": " << e.what() << "\n";
            return exitcode::BadInput;
        }
    }
#endif

    std::unique_ptr<Pc> pc;
    std::unique_ptr<ProgramRun> run;
    std::unique_ptr<ScriptHost> scriptHost;
    std::unique_ptr<WindowHost> window;
    // Shows the end: the text screen to the terminal when the program left the PC in text mode.
    const auto textToTerminal = [&] {
        if (pc && !ShowsGraphics(*pc))
            out << pc->Text().ToUtf8() << std::flush;
    };
    try {
        std::vector<std::string> arguments = options.positional;
        if (entry.prepare)
            entry.prepare(config, arguments, options.dataDir.has_value());
        pc = std::make_unique<Pc>(config);
        run = std::make_unique<ProgramRun>(ProgramRun{*pc, arguments, {}});
        if (options.headless) {
            // The program registers its dump once it runs; `run` outlives the host.
            scriptHost = std::make_unique<ScriptHost>(std::move(script), [&program = *run] {
                return program.stateDump ? program.stateDump() : std::string("{}\n");
            });
            pc->Attach(scriptHost.get());
            scriptHost->Start(*pc);
        } else {
#ifdef __EMSCRIPTEN__
            window = std::make_unique<WebHost>(WebHost::Settings{});
#else
            SdlHost::Settings settings{options.scale, options.fullscreen};
            settings.scaling = ParseScaling(options.scaling).value_or(Scaling::Sharp);
            settings.renderer = options.renderer == "software"      ? RendererChoice::Software
                                : options.renderer == "accelerated" ? RendererChoice::Accelerated
                                                                    : RendererChoice::Auto;
            settings.vsync = options.vsync;
            settings.notes = &err;
            window = std::make_unique<SdlHost>(settings, std::move(player));
#endif
            pc->Attach(window.get());
            window->Start(*pc);
        }
        entry.run(*run);
        textToTerminal();
        if (window && !ShowsGraphics(*pc))
            window->ShowUntilDismissed(*pc);
        return exitcode::Ended;
    } catch (const Fatal& f) {
        textToTerminal();
        err << f.what() << "\n";
        return exitcode::Failed;
    } catch (const PowerOff& off) {
        return off.exitCode;
    } catch (const ScriptError& e) {
        err << entry.name << ": " << Printable(options.script.value_or("script").string()) << " line "
            << e.line << ": " << e.what() << "\n";
        return exitcode::BadInput;
#ifndef __EMSCRIPTEN__
    } catch (const NoDisplay& e) {
        err << e.what() << "\n";
        return exitcode::Failed;
#endif
    } catch (const std::bad_alloc&) {
        err << "Out of memory\n";
        return exitcode::Failed;
    } catch (const std::exception& e) {
        err << entry.name << ": " << Printable(e.what()) << "\n";
        return exitcode::Failed;
    }
}

} // namespace blx
