// The common entry of every program: parses the host options, builds the PC, picks the host (a
// window, or headless with a script) and runs the program on it.
//
// Host options: --headless, --script FILE, --data DIR, --time HH:MM:SS.cc, --scale N, --fullscreen,
// --cpu 86|286|386|486, --svga NAME, --vram KB, --mouse 0|1|2|3, --help, --version, and the
// window's settings (session/Settings.h, window/Player.h).
#pragma once
#include "pc/Pc.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace blx {

struct ProgramRun
{
    Pc& pc;
    std::vector<std::string> arguments; // what is left after the host options
    // The program registers how to dump its state for the script command `state FILE.json`.
    std::function<std::string()> stateDump;
    bool headless = false; // no window: the run must not touch the player's files
    // The program may say the x range its screen keeps the mouse in, for the window's pointer keys.
    std::function<std::optional<std::pair<int, int>>()> pointerRange;
};

struct ProgramEntry
{
    std::string name;      // "blxmain"
    std::string arguments; // the positional arguments for --help, e.g. "PICTURE.ark PALETTE.hok"
    std::string about;     // one line for --help
    size_t argumentCount = 0;
    std::function<void(ProgramRun&)> run;
    // Optional: adjusts the machine to the positional arguments before the PC is built (blxview points
    // the data folder at its picture). `dataGiven` tells whether --data chose the data folder. May throw
    // Fatal.
    std::function<void(MachineConfig&, std::vector<std::string>& arguments, bool dataGiven)> prepare;
    // The files a folder must hold to be taken as the data folder; empty: any folder will do.
    std::vector<std::string> dataSet;
    // Whether the program writes files of its own and so gets a save folder.
    bool saves = false;
    // The save folder's files the program replaces (lower case): one there that cannot be replaced is
    // found at start-up, warned of, and the program's writes are kept for the run.
    std::vector<std::string> savedFiles;
    // Whether the program makes the --levels folder when it is missing (the level editor); the others
    // refuse a missing one.
    bool makesPack = false;
};

// Exit codes of a run.
namespace exitcode {
inline constexpr int Ended = 0;     // the program ended by itself
inline constexpr int Failed = 1;    // it stopped on a run-time failure
inline constexpr int BadInput = 2;  // bad options or a bad script line
inline constexpr int ScriptOut = 3; // the script ran out while the program was still running
} // namespace exitcode

// A stream that passes everything on to another and keeps the last line written (without its line
// end): standard error, whose last line is a fatal stop's own.
class LineKeepingStream : public std::ostream
{
public:
    explicit LineKeepingStream(std::ostream& to) : std::ostream(&buffer_), buffer_(to.rdbuf()) {}
    const std::string& LastLine() const { return buffer_.last; }

private:
    struct Buffer : std::streambuf
    {
        explicit Buffer(std::streambuf* to) : to(to) {}
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override { return to->pubsync(); }
        std::streambuf* to;
        std::string line, last; // the line being written, and the last one ended
    } buffer_;
};

// Runs the program; returns the process exit code. A fatal stop of a run that is not headless also
// shows its line in a message box when the program was not started from a terminal (window/Desktop.h).
int RunHosted(int argc, char** argv, const ProgramEntry& entry);
// The same on given arguments (without the program name) and streams.
int RunHosted(const std::vector<std::string>& args, const ProgramEntry& entry, std::ostream& out,
              std::ostream& err);

} // namespace blx
