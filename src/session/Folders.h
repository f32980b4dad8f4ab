// Where a run finds its data set and keeps what it saves: the folders a data set is looked for in, a
// data set's short name, the player's save folder for it, and the running program's own folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace blx {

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
// The same for a pack laid over the data folder: the pack's level files in place of the data folder's
// of the same names.
std::string DataSetId(const std::filesystem::path& dir, const std::optional<std::filesystem::path>& pack);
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
