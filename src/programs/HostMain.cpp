#include "programs/HostMain.h"

#include "script/ScriptHost.h"
#include "session/Folders.h"
#include "session/InstallPaths.h"
#include "session/Options.h"
#include "window/Desktop.h"
#ifdef __EMSCRIPTEN__
#include "web/WebHost.h"
#include <emscripten.h>
#else
#include "window/SdlHost.h"
#endif
#include "formats/Message.h"
#include "pc/Fatal.h"
#include "session/Recorder.h"
#include "session/Settings.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <new>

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

// "a, b and c"
std::string Listed(const std::vector<std::string>& items, const char* last)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? std::string(" ") + last + " " : ", ") + items[i];
    return text;
}

// "FILE line N: what is wrong" for a script or recording (without "line N" when it is the whole file).
std::string ScriptLine(const std::filesystem::path& file, const ScriptError& e)
{
    return Shown(file.string()) + (e.line > 0 ? " line " + std::to_string(e.line) : "") + ": " + e.what();
}

// A run that stops before the program starts, its message already written: the exit code.
struct Stop
{
    int code;
};

// The host options, over the settings file and a recording's machine; warnings are written, and bad
// options stop the run.
RunOptions ReadOptions(const std::vector<std::string>& args, const ProgramEntry& entry, std::ostream& err)
{
    try {
        std::vector<std::string> warnings;
        RunOptions options = LoadRunOptions(args, warnings);
        for (const auto& w : warnings)
            Tell(err, entry.name, w);
        return options;
    } catch (const OptionError& e) {
        Tell(err, entry.name, e.what());
        err << Usage(entry) << "Try '" << entry.name << " --help'.\n";
        throw Stop{exitcode::BadInput};
    }
}

// --help and --version answered, and the count of the program's own arguments checked: each ends the
// run here.
void AnswerAndCheck(const HostOptions& options, const ProgramEntry& entry, std::ostream& out,
                    std::ostream& err)
{
    if (options.help) {
        out << Usage(entry) << entry.about << "\n\n" << HostOptionsHelp();
        throw Stop{exitcode::Ended};
    }
    if (options.version) {
        out << entry.name << " " << Version << "\n";
        throw Stop{exitcode::Ended};
    }
    if (options.positional.size() != entry.argumentCount) {
        Tell(err, entry.name,
             entry.argumentCount == 0 ? "takes no arguments, only host options" : "takes " + entry.arguments);
        err << Usage(entry);
        throw Stop{exitcode::BadInput};
    }
}

// The headless run's script (none without --script); a bad line stops the run.
std::vector<ScriptCommand> ReadScript(const HostOptions& options, const ProgramEntry& entry,
                                      std::ostream& err)
{
    if (!options.script)
        return {};
    try {
        return LoadScript(*options.script);
    } catch (const ScriptError& e) {
        Tell(err, entry.name, ScriptLine(*options.script, e));
        throw Stop{exitcode::BadInput};
    }
}

// The data folder: the one --data names, else the first of the usual places that holds the data set.
std::filesystem::path FindDataFolder(const HostOptions& options, const ProgramEntry& entry,
                                     const std::filesystem::path& programDir, std::ostream& err)
{
    if (options.dataDir) {
        const auto missing = MissingDataFiles(*options.dataDir, entry.dataSet);
        if (!missing.empty()) {
            Tell(err, entry.name,
                 Shown(options.dataDir->string()) + " does not hold the data set: no " +
                     Listed(missing, "and"));
            throw Stop{exitcode::Failed};
        }
        return *options.dataDir;
    }
    std::error_code ec;
    const auto current = std::filesystem::current_path(ec);
    if (const auto found = DefaultDataFolder(current, programDir, entry.dataSet))
        return *found;
    std::vector<std::string> places;
    for (const auto& place : DataFolderPlaces(current, programDir))
        places.push_back(Shown(place.string()));
    Tell(err, entry.name, "no data set in " + Listed(places, "or") + " (name one with --data DIR)");
    throw Stop{exitcode::Failed};
}

// The save folder of a program that saves: the one --save-dir names, else the player's own for the
// data set (a headless run gets none unless named). Without one that can be written, what the game
// saves lasts for the run only; where a file there cannot be replaced, the folder is only read.
void ChooseSaveFolder(const HostOptions& options, const ProgramEntry& entry, MachineConfig& config,
                      std::ostream& err)
{
    if (!entry.saves)
        return;
    std::optional<std::filesystem::path> save = options.saveDir;
    if (!save && !options.headless) {
        save = PlayerSaveFolder(DataSetId(config.dataDir, config.packDir));
        if (!save)
            Tell(
                err, entry.name,
                "no save folder (neither XDG_DATA_HOME nor HOME names a folder): what the game saves is kept "
                "for this run only");
    }
    if (!save)
        return;
    std::string problem = PrepareSaveFolder(*save);
    if (problem.empty()) {
        config.saveDir = *save;
        // A table there that cannot be replaced is still read; what the game writes stays in memory.
        problem = UnreplaceableSavedFile(*save, entry.savedFiles);
        config.saveReadOnly = !problem.empty();
    }
    if (!problem.empty())
        Tell(err, entry.name,
             "cannot write the save folder " + Shown(save->string()) + " (" + problem +
                 "): what the game saves is kept for this run only");
}

// The machine to build: the options' PC, its folders and the time of day it starts at.
MachineConfig MachineFor(const HostOptions& options, const ProgramEntry& entry, std::ostream& err)
{
    MachineConfig config;
    config.cpuClass = options.cpuClass;
    config.svga = options.svga;
    config.videoKb = options.videoKb;
    config.mouseButtons = options.mouseButtons;
    const auto programDir = ProgramFolder();
    config.dataDir = FindDataFolder(options, entry, programDir, err);
    if (options.levelsDir) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*options.levelsDir, ec) && !entry.makesPack) {
            Tell(err, entry.name, "option --levels: no such folder: " + Shown(options.levelsDir->string()));
            throw Stop{exitcode::BadInput};
        }
        config.packDir = *options.levelsDir;
    }
    if (!programDir.empty())
        config.programDirs = {programDir, (programDir / InstalledHelperFolder).lexically_normal()};
    config.startSeconds = options.startSeconds ? *options.startSeconds
                          : options.headless   ? HeadlessStart
                                               : LocalTimeOfDay();
    if (options.record)
        config.startSeconds = RecordableTimeOfDay(config.startSeconds); // as the header gives it back
    return config;
}

// A script or replay recorded on another level set would go elsewhere: refused with one line.
void CheckLevelSet(const RunOptions& run, const MachineConfig& config, const ProgramEntry& entry,
                   std::ostream& err)
{
    if (!run.recordedLevelSet)
        return;
    const auto& session = run.host.script ? *run.host.script : run.host.replay.value_or("");
    if (const std::string here = DataSetId(config.dataDir, config.packDir); here != *run.recordedLevelSet) {
        Tell(err, entry.name,
             Shown(session.string()) + ": recorded on another level set (" + Shown(*run.recordedLevelSet) +
                 "; the data folder's is " + here + "), so it would not replay");
        throw Stop{exitcode::BadInput};
    }
}

#ifdef __EMSCRIPTEN__
// The page has no gamepad, settings window or recordings.
struct Conveniences
{
};
Conveniences ConveniencesFor(const RunOptions&, const ProgramEntry&, std::ostream&)
{
    return {};
}
std::unique_ptr<WindowHost> MakeWindow(const HostOptions&, Conveniences, std::function<std::string()>,
                                       std::ostream&)
{
    return std::make_unique<WebHost>(WebHost::Settings{});
}
#else
using Conveniences = PlayerOptions;
// The window's conveniences for the player (gamepad, keys, volume, a replay); a bad replay stops the run.
PlayerOptions ConveniencesFor(const RunOptions& run, const ProgramEntry& entry, std::ostream& err)
{
    try {
        PlayerOptions player = PlayerOptionsFrom(run.host, run.window);
        player.program = entry.name;
        return player;
    } catch (const ScriptError& e) {
        Tell(err, entry.name, ScriptLine(*run.host.replay, e));
        throw Stop{exitcode::BadInput};
    }
}

// The SDL window as the options ask for it.
std::unique_ptr<WindowHost> MakeWindow(const HostOptions& options, PlayerOptions player,
                                       std::function<std::string()> stateDump, std::ostream& err)
{
    player.stateDump = std::move(stateDump);
    const std::string program = player.program;
    SdlHost::Settings settings{options.scale, options.fullscreen};
    settings.scaling = ParseScaling(options.scaling).value_or(Scaling::Sharp);
    settings.renderer = options.renderer == "software"      ? RendererChoice::Software
                        : options.renderer == "accelerated" ? RendererChoice::Accelerated
                                                            : RendererChoice::Auto;
    settings.vsync = options.vsync;
    settings.notes = &err;
    settings.program = program;
    return std::make_unique<SdlHost>(settings, std::move(player));
}
#endif

// Builds the PC, puts it on its host (the script's, or a window) and runs the program to its end.
int RunOnHost(const HostOptions& options, MachineConfig config, std::vector<ScriptCommand> script,
              Conveniences player, const ProgramEntry& entry, std::ostream& out, std::ostream& err)
{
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
        // The program registers its dump once it runs; `run` outlives the host.
        const auto stateDump = [&run] {
            return run && run->stateDump ? run->stateDump() : std::string("{}\n");
        };
        // The window opens before anything is made on disk: a run without a display leaves nothing.
        if (!options.headless) {
#ifndef __EMSCRIPTEN__
            player.pointerRange = [&run] {
                return run && run->pointerRange ? run->pointerRange() : std::nullopt;
            };
#endif
            window = MakeWindow(options, std::move(player), stateDump, err);
        }
        ChooseSaveFolder(options, entry, config, err);
        pc = std::make_unique<Pc>(config);
        run = std::make_unique<ProgramRun>(ProgramRun{*pc, arguments, {}, options.headless, {}});
        if (options.headless) {
            scriptHost = std::make_unique<ScriptHost>(std::move(script), stateDump);
            pc->Attach(scriptHost.get());
            scriptHost->Start(*pc);
        } else {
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
        Tell(err, entry.name, f.what());
        return exitcode::Failed;
    } catch (const PowerOff& off) {
        return off.exitCode;
    } catch (const ScriptError& e) {
        const auto file = options.script ? *options.script : options.replay.value_or("script");
        Tell(err, entry.name, ScriptLine(file, e));
        return exitcode::BadInput;
#ifndef __EMSCRIPTEN__
    } catch (const NoDisplay& e) {
        Tell(err, entry.name, e.what());
        return exitcode::Failed;
#endif
    } catch (const std::bad_alloc&) {
        Tell(err, entry.name, "Out of memory");
        return exitcode::Failed;
    } catch (const std::exception& e) {
        Tell(err, entry.name, e.what());
        return exitcode::Failed;
    }
}

} // namespace

LineKeepingStream::Buffer::int_type LineKeepingStream::Buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize LineKeepingStream::Buffer::xsputn(const char* s, std::streamsize n)
{
    for (std::streamsize i = 0; i < n; ++i) {
        if (s[i] != '\n') {
            line += s[i];
        } else {
            last = std::move(line);
            line.clear();
        }
    }
    return to->sputn(s, n);
}

int RunHosted(int argc, char** argv, const ProgramEntry& entry)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef __EMSCRIPTEN__
    const int code = RunHosted(args, entry, std::cout, std::cerr);
    // In the page the run has yielded to the browser and been resumed, so main's return would go
    // nowhere: the program ends here.
    std::cout.flush();
    emscripten_force_exit(code);
#else
    LineKeepingStream err(std::cerr);
    const int code = RunHosted(args, entry, std::cout, err);
    if (code == exitcode::Failed && !err.LastLine().empty() && FatalWantsABox(ThisStart())) {
        bool headless = false;
        try {
            headless = ParseHostOptions(args).headless;
        } catch (const OptionError&) {
        }
        if (!headless)
            ShowFatalBox(entry.name, err.LastLine());
    }
#endif
    return code;
}

int RunHosted(const std::vector<std::string>& args, const ProgramEntry& entry, std::ostream& out,
              std::ostream& err)
{
    try {
        const RunOptions run = ReadOptions(args, entry, err);
        const HostOptions& options = run.host;
        AnswerAndCheck(options, entry, out, err);
        std::vector<ScriptCommand> script = ReadScript(options, entry, err);
        MachineConfig config = MachineFor(options, entry, err);
        CheckLevelSet(run, config, entry, err);
        Conveniences player;
        if (!options.headless) {
            SetWindowClass();
            player = ConveniencesFor(run, entry, err);
        }
        return RunOnHost(options, std::move(config), std::move(script), std::move(player), entry, out, err);
    } catch (const Stop& stop) {
        return stop.code;
    }
}

} // namespace blx
