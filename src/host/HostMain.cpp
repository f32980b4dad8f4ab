/*
 * Turns a command line into one run of a program on the PC, and the way that run ends into an exit
 * code. The argc form drops the program name and passes on to the form with explicit streams,
 * which parses the options, answers help and version, loads a script and fills the machine's
 * configuration, all before a PC exists. It then builds the PC, the run and one host, attaches and
 * starts the host, and only then enters the program, whose end arrives as a return or an
 * exception.
 */
#include "host/HostMain.h"

#include "host/Options.h"
#include "host/ScriptHost.h"
#ifdef __EMSCRIPTEN__
#include "host/web/WebHost.h"
#else
#include "host/SdlHost.h"
#endif
#include "pc/Fatal.h"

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
// Seconds since midnight, so noon: a headless run given no start time begins at the same time of
// day whenever it is launched.
constexpr double HeadlessStart = 12 * 3600.0;

double LocalTimeOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Adds back the part of a second that time_t does not hold: a quarter second past 01:02:03
    // gives 3600 + 120 + 3 + 0.25 = 3723.25.
    const auto sub = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + sub;
}

std::string Usage(const ProgramEntry& entry)
{
    return "Usage: " + entry.name + " [HOST OPTIONS]" +
           (entry.arguments.empty() ? "" : " " + entry.arguments) + "\n";
}

} // namespace

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error code keeps both calls from throwing; where the link cannot be read, the current
    // folder stands in for the program's.
    return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

std::filesystem::path DefaultDataFolder(const std::filesystem::path& current,
                                        const std::filesystem::path& programDir)
{
    // One file decides: a current folder holding pal.hok wins. The fallback is returned without a
    // check that it exists.
    if (Dos(current).Exists("pal.hok"))
        return current;
    return programDir / "data";
}

int RunHosted(int argc, char** argv, const ProgramEntry& entry)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunHosted(args, entry, std::cout, std::cerr);
}

int RunHosted(const std::vector<std::string>& args, const ProgramEntry& entry, std::ostream& out,
              std::ostream& err)
{
    HostOptions options;
    try {
        options = ParseHostOptions(args);
    } catch (const OptionError& e) {
        err << entry.name << ": " << Printable(e.what()) << "\n"
            << Usage(entry) << "Try '" << entry.name << " --help'.\n";
        return exitcode::BadInput;
    }
    // Help and version are answered before the arguments are counted, so they work without the
    // program's own arguments.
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
    // Loaded ahead of the PC and the host, so an unreadable script ends the run before a window
    // opens. Only the headless branch below hands it on.
    std::vector<ScriptCommand> script;
    if (options.script) {
        try {
            script = LoadScript(*options.script);
        } catch (const ScriptError& e) {
            err << entry.name << ": " << Printable(options.script->string());
            // An error without a positive line number belongs to no single line, so only the file
            // is named.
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
    std::error_code ec;
    config.dataDir = options.dataDir ? *options.dataDir
                                     : DefaultDataFolder(std::filesystem::current_path(ec), ProgramFolder());
    config.programDirs = {ProgramFolder()};
    // A given time wins, then noon for a headless run, then the local clock.
    config.startSeconds = options.startSeconds ? *options.startSeconds
                          : options.headless   ? HeadlessStart
                                               : LocalTimeOfDay();

    // Declared outside the try so that the handlers can still read the PC's text screen.
    // Destruction runs in reverse order: the hosts go first, then the run, which holds a reference
    // to the PC, and the PC last.
    std::unique_ptr<Pc> pc;
    std::unique_ptr<ProgramRun> run;
    std::unique_ptr<ScriptHost> scriptHost;
    std::unique_ptr<WindowHost> window;
    // Shows the end: the text screen to the terminal when the program left the PC in text mode.
    const auto textToTerminal = [&] {
        // The PC is still null when the failure came from prepare or from the PC's own
        // constructor.
        if (pc && !ShowsGraphics(*pc))
            out << pc->Text().ToUtf8() << std::flush;
    };
    try {
        std::vector<std::string> arguments = options.positional;
        // Has to come before the PC is built from config and before the run copies the arguments.
        // The flag tells it whether the data folder was given or is the default.
        if (entry.prepare)
            entry.prepare(config, arguments, options.dataDir.has_value());
        pc = std::make_unique<Pc>(config);
        run = std::make_unique<ProgramRun>(ProgramRun{*pc, arguments, {}});
        if (options.headless) {
            scriptHost = std::make_unique<ScriptHost>(std::move(script), run->stateDump);
            pc->Attach(scriptHost.get());
            scriptHost->Start(*pc);
        } else {
#ifdef __EMSCRIPTEN__
            window = std::make_unique<WebHost>(WebHost::Settings{});
#else
            SdlHost::Settings settings{options.scale, options.fullscreen};
            // A scaling name that does not parse falls back to Sharp, as a renderer name other
            // than the two below falls back to Auto.
            settings.scaling = ParseScaling(options.scaling).value_or(Scaling::Sharp);
            settings.renderer = options.renderer == "software"      ? RendererChoice::Software
                                : options.renderer == "accelerated" ? RendererChoice::Accelerated
                                                                    : RendererChoice::Auto;
            settings.vsync = options.vsync;
            settings.notes = &err;
            window = std::make_unique<SdlHost>(settings);
#endif
            pc->Attach(window.get());
            window->Start(*pc);
        }
        entry.run(*run);
        textToTerminal();
        // A final text screen stays in the window until dismissed; after a graphics screen the run
        // ends at once. Headless runs have no window here.
        if (window && !ShowsGraphics(*pc))
            window->ShowUntilDismissed(*pc);
        return exitcode::Ended;
    } catch (const Fatal& f) {
        // The screen goes out first, so the error message follows it.
        textToTerminal();
        err << f.what() << "\n";
        return exitcode::Failed;
    } catch (const PowerOff& off) {
        // Switching the PC off carries its own exit code and prints neither the screen nor a
        // message.
        return off.exitCode;
    } catch (const ScriptError& e) {
        // Loading errors were caught earlier, so this one arose after the script was loaded.
        err << entry.name << ": " << Printable(options.script.value_or("script").string()) << " line "
            << e.line << ": " << e.what() << "\n";
        return exitcode::BadInput;
#ifndef __EMSCRIPTEN__
    } catch (const NoDisplay& e) {
        err << e.what() << "\n";
        return exitcode::Failed;
#endif
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand before the general
        // one.
        err << "Out of memory\n";
        return exitcode::Failed;
    } catch (const std::exception& e) {
        err << entry.name << ": " << Printable(e.what()) << "\n";
        return exitcode::Failed;
    }
}

} // namespace blx
