// The DOS file services the game uses. The DOS current directory is an overlay of two folders: reads
// see the save folder first and the data folder after it; every write goes to the save folder. Without
// a save folder, what the game writes is kept in memory for the run (reads see it first) and nothing on
// disk changes; a save folder that is only read (one of its files cannot be replaced) is seen by reads,
// with the writes kept in memory before it, and what is not a regular file in it is passed over. The
// data folder is never written. Names are matched without regard to case, as DOS
// does; a name that would leave the directory is refused. Only regular files are read, and no more of
// them than the reader asks for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blx {

class Dos
{
public:
    explicit Dos(std::filesystem::path dataDir, std::optional<std::filesystem::path> saveDir = std::nullopt,
                 bool saveReadOnly = false)
        : dir_(std::move(dataDir)), saveDir_(std::move(saveDir)), saveReadOnly_(saveReadOnly && saveDir_)
    {}

    // What a read takes of a file when the reader does not say: more than any text file of the game.
    static constexpr size_t DefaultReadLimit = 1 << 20;

    const std::filesystem::path& Directory() const { return dir_; }
    const std::optional<std::filesystem::path>& SaveDirectory() const { return saveDir_; }
    // Lays a pack folder between the two: reads see it after the save folder and before the data
    // folder, and it is never written either.
    void SetPack(std::filesystem::path folder) { packDir_ = std::move(folder); }
    // Serves a file from outside the directory under its own name (read only, like the data folder).
    void AddFile(std::filesystem::path path) { extra_.push_back(std::move(path)); }
    // True when `name` is a plain file name: no drive, no folder, not "." or "..".
    static bool IsPlainName(std::string_view name);
    // The file on disk a read of the name looks at: the save folder's when it has one of that name,
    // else the data folder's. A name that is not plain throws Fatal ("Bad file name: ...").
    std::filesystem::path Resolve(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // At most `maxBytes` of the file (the first bytes of a longer one), or nothing when it does not
    // exist. Anything but a regular file, and a read error, throw Fatal.
    std::optional<std::vector<uint8_t>> Read(std::string_view name, size_t maxBytes = DefaultReadLimit) const;
    // Replaces the file's contents in the save folder (or in memory): the old file stays as it was
    // until the new one has safely taken its place. A failure throws Fatal naming the file.
    void Write(std::string_view name, std::span<const uint8_t> bytes);
    // Opening for binary access creates a missing file, empty (in the save folder, or in memory).
    void CreateIfMissing(std::string_view name);

private:
    std::optional<std::filesystem::path> InSaveFolder(std::string_view name) const;
    // The pack folder's file of the name, when it has one; else the data folder's.
    std::filesystem::path InDataFolders(std::string_view name) const;

    std::filesystem::path dir_;
    std::optional<std::filesystem::path> saveDir_;
    bool saveReadOnly_;
    std::optional<std::filesystem::path> packDir_;
    std::vector<std::filesystem::path> extra_;
    // By lower-case name, without a save folder or with one only read.
    std::map<std::string, std::vector<uint8_t>> written_;
};

} // namespace blx
