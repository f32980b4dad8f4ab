// The common entry of every program: parses the host options, builds the PC, picks the host (a
// window, or headless with a script) and runs the program on it.
//
// Host options: --headless, --script FILE, --data DIR, --time HH:MM:SS.cc, --scale N, --fullscreen,
// --cpu 86|286|386|486, --svga NAME, --vram KB, --mouse 0|1|2|3, --help, --version.
#pragma once
#include "pc/Pc.h"

#include <functional>
#include <string>
#include <vector>

namespace blx {

struct ProgramRun {
    Pc& pc;
    std::vector<std::string> arguments;  // what is left after the host options
    // The program registers how to dump its state for the script command `state FILE.json`.
    std::function<std::string()> stateDump;
};

struct ProgramSpec {
    std::string name;       // "blxmain"
    std::string arguments;  // the positional arguments for --help, e.g. "PICTURE.ark PALETTE.hok"
    std::string about;      // one line for --help
    size_t argumentCount = 0;
    std::function<void(ProgramRun&)> run;
};

// Runs the program; returns the process exit code (0 ended by itself, 1 run-time failure,
// 2 bad options or script line, 3 script ran out while the program was still running).
int RunHosted(int argc, char** argv, const ProgramSpec& spec);

} // namespace blx
