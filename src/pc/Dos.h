// The DOS file services the game uses, on one data directory (the DOS current directory). Names are
// matched without regard to case, as DOS does; a name that would leave the directory is refused.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blx {

class Dos
{
public:
    explicit Dos(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

    const std::filesystem::path& Directory() const { return dir_; }
    // Serves a file from outside the directory under its own name.
    void AddFile(std::filesystem::path path) { extra_.push_back(std::move(path)); }
    // True when `name` is a plain file name: no drive, no folder, not "." or "..".
    static bool IsPlainName(std::string_view name);
    // The file a name stands for; a name that is not plain throws Fatal ("Bad file name: ...").
    std::filesystem::path Resolve(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // The whole file, or nothing when it does not exist. A read error throws Fatal.
    std::optional<std::vector<uint8_t>> Read(std::string_view name) const;
    // Replaces the file's contents: a new file written beside it is renamed over the old one, so a
    // failure leaves the old file as it was. A failure throws Fatal.
    void Write(std::string_view name, std::span<const uint8_t> bytes) const;
    // Opening for binary access creates a missing file, empty.
    void CreateIfMissing(std::string_view name) const;

private:
    std::filesystem::path dir_;
    std::vector<std::filesystem::path> extra_;
};

} // namespace blx
