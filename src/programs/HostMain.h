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
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace blx {

struct ProgramRun
{
    Pc& pc;
    std::vector<std::string> arguments; // what is left after the host options
    // The program registers how to dump its state for the script command `state FILE.json`.
    std::function<std::string()> stateDump;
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
};

// Exit codes of a run.
namespace exitcode {
inline constexpr int Ended = 0;     // the program ended by itself
inline constexpr int Failed = 1;    // it stopped on a run-time failure
inline constexpr int BadInput = 2;  // bad options or a bad script line
inline constexpr int ScriptOut = 3; // the script ran out while the program was still running
} // namespace exitcode

// Runs the program; returns the process exit code.
int RunHosted(int argc, char** argv, const ProgramEntry& entry);
// The same on given arguments (without the program name) and streams.
int RunHosted(const std::vector<std::string>& args, const ProgramEntry& entry, std::ostream& out,
              std::ostream& err);

// The names of `dataSet` that `dir` does not hold as files, matched without regard to case.
std::vector<std::string> MissingDataFiles(const std::filesystem::path& dir,
                                          const std::vector<std::string>& dataSet);
// Where the data set is looked for when --data names no folder, in order: the current folder (as on
// DOS), the folder `data` beside the program (a build), the installed data folder relative to it.
std::vector<std::filesystem::path> DataFolderPlaces(const std::filesystem::path& current,
                                                    const std::filesystem::path& programDir);
// The first of those places that holds every file of `dataSet`; nothing when none does.
std::optional<std::filesystem::path> DefaultDataFolder(const std::filesystem::path& current,
                                                       const std::filesystem::path& programDir,
                                                       const std::vector<std::string>& dataSet);
// The folder of the running program; empty where it cannot be known (no /proc), never the current
// folder in its place, so nothing is looked for beside a program that is not there.
std::filesystem::path ProgramFolder();

// A short name for the data set in `dir`: a hash of the names (without regard to case) and contents
// of its level files, which decide what a score is worth: the same levels give the same name wherever
// they lie, and new pictures or palettes keep the player's table.
std::string DataSetId(const std::filesystem::path& dir);
// The player's own folder for a data set: $XDG_DATA_HOME/blx/ID, or ~/.local/share/blx/ID when
// XDG_DATA_HOME is unset or not absolute; nothing when neither gives a home.
std::optional<std::filesystem::path> PlayerSaveFolder(const std::string& dataSetId);
// Creates the save folder when missing and checks that a file can be written in it; returns what
// went wrong, or "" when it can be used.
std::string PrepareSaveFolder(const std::filesystem::path& dir);
// Why one of the files `names` (lower case; matched without regard to case) in the save folder could
// not be replaced ("hiscrs.pnt: write-protected, left as it is"), or "" when each could.
std::string UnreplaceableSavedFile(const std::filesystem::path& dir, const std::vector<std::string>& names);

} // namespace blx
