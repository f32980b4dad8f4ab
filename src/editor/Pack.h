// A pack of levels: a folder of level files L001.LEV..L100.LEV (and, if it wants, its own pictures and
// palettes) laid over the data set. The editor reads and writes only the level files of its own
// folder, under names it makes itself, through the file layer; a pack without a folder (a headless
// run without --levels) keeps what is saved in memory for the run.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace blx {

inline constexpr int PackLevels = 100;

class Pack
{
public:
    explicit Pack(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

    const std::optional<std::filesystem::path>& Folder() const { return folder_; }
    // The level file of level 1..100 as it lies in the pack (at most `maxBytes` of it); nothing when
    // the pack has none. Throws FileError when it cannot be read.
    std::optional<std::vector<uint8_t>> Read(int level, size_t maxBytes) const;
    // Writes the level file, making the folder when it is missing. Throws FileError.
    void Write(int level, const std::vector<uint8_t>& bytes);

private:
    std::optional<std::filesystem::path> folder_;
    std::map<int, std::vector<uint8_t>> kept_;
};

// The file of level 1..100 in a folder, its name matched without regard to case; the upper-case name
// when there is none.
std::filesystem::path LevelFileIn(const std::filesystem::path& folder, int level);

// The pictures a level can have as its background: the ".ark" files of the folders (the pack's and
// the data set's) with a name the level's field holds, without the game's own screens and sheet;
// sorted, each name once, in lower case unless only another spelling exists.
std::vector<std::string> BackgroundChoices(const std::vector<std::filesystem::path>& folders);

} // namespace blx
