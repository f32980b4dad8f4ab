/*
 * Turns a DOS file name into a file on the host and reads, writes or creates it. Each service
 * first refuses a name that is not plain, so no path is built from one. A lookup then goes through
 * the contents kept in memory, the save folder, the added files, the pack folder and the data
 * folder; Resolve() leaves out the memory, which has no path. Writes go to memory or the save
 * folder, and host failures leave here as Fatal.
 */
#include "pc/Dos.h"

#include "formats/Files.h"
#include "formats/Names.h"
#include "pc/Fatal.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace blx {
namespace {

bool SameName(std::string_view a, std::string_view b)
{
    // The casts to uint8_t matter: std::tolower is undefined for the negative values a signed char
    // gives to bytes above 7Fh.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

// The entry of `folder` the name stands for: the exact name when something is there (a link too),
// else the first entry that differs only by case; the exact name when there is none.
std::filesystem::path FindIn(const std::filesystem::path& folder, std::string_view name,
                             bool* found = nullptr)
{
    const std::filesystem::path exact = folder / std::string(name);
    // The status is taken without following links, so a dangling link still counts as there. The
    // error code also lets a folder that cannot be opened pass for an empty one.
    std::error_code ec;
    bool there =
        std::filesystem::symlink_status(exact, ec).type() != std::filesystem::file_type::not_found && !ec;
    std::filesystem::path path = exact;
    if (!there)
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (SameName(entry.path().filename().string(), name)) {
                path = entry.path();
                there = true;
                break;
            }
    if (found)
        *found = there;
    return path;
}

// The DOS message of a file service failure, with the host's file and reason after it.
[[noreturn]] void Stop(const FileError& e)
{
    switch (e.kind) {
    case FileError::Kind::NoSpace:
        throw Fatal(std::string("Disk full: ") + e.what());
    case FileError::Kind::WriteProtected:
        throw Fatal(std::string("Permission denied: ") + e.what());
    case FileError::Kind::Io:
        throw Fatal(std::string("Device I/O error: ") + e.what());
    default:
        throw Fatal(std::string("Path/File access error: ") + e.what());
    }
}

void CheckName(std::string_view name)
{
    if (!Dos::IsPlainName(name))
        throw Fatal("Bad file name: " + std::string(name));
}

} // namespace

bool Dos::IsPlainName(std::string_view name)
{
    return blx::IsPlainName(name);
}

std::optional<std::filesystem::path> Dos::InSaveFolder(std::string_view name) const
{
    if (!saveDir_)
        return std::nullopt;
    // `found` is needed because FindIn returns a path even when nothing has the name.
    bool found = false;
    auto path = FindIn(*saveDir_, name, &found);
    return found ? std::optional(path) : std::nullopt;
}

std::filesystem::path Dos::InDataFolders(std::string_view name) const
{
    if (packDir_) {
        bool found = false;
        auto path = FindIn(*packDir_, name, &found);
        if (found)
            return path;
    }
    return FindIn(dir_, name);
}

std::filesystem::path Dos::Resolve(std::string_view name) const
{
    CheckName(name);
    if (auto saved = InSaveFolder(name))
        return *saved;
    // An added file hides one of the same name in the pack or data folder, but not one in the save
    // folder.
    for (const auto& file : extra_)
        if (SameName(file.filename().string(), name))
            return file;
    return InDataFolders(name);
}

bool Dos::Exists(std::string_view name) const
{
    CheckName(name);
    if (written_.count(LowerCase(name)))
        return true;
    std::error_code ec;
    if (auto saved = InSaveFolder(name); saved && std::filesystem::is_regular_file(*saved, ec))
        return true;
    // The first added file of the name settles the answer, even when it is no longer on disk.
    for (const auto& file : extra_)
        if (SameName(file.filename().string(), name))
            return std::filesystem::is_regular_file(file, ec);
    return std::filesystem::is_regular_file(InDataFolders(name), ec);
}

std::optional<std::vector<uint8_t>> Dos::Read(std::string_view name, size_t maxBytes) const
{
    CheckName(name);
    if (const auto it = written_.find(LowerCase(name)); it != written_.end())
        return std::vector<uint8_t>(
            it->second.begin(), it->second.begin() + std::ptrdiff_t(std::min(maxBytes, it->second.size())));
    try {
        // A save folder only read passes over what is not a regular file, as the host warned of it.
        std::error_code ec;
        // When the save folder's file yields nothing, the search goes on to the files behind it.
        if (auto saved = InSaveFolder(name);
            saved && !(saveReadOnly_ && !std::filesystem::is_regular_file(*saved, ec)))
            if (auto bytes = ReadRegularFile(*saved, maxBytes))
                return bytes;
        for (const auto& file : extra_)
            if (SameName(file.filename().string(), name))
                return ReadRegularFile(file, maxBytes);
        return ReadRegularFile(InDataFolders(name), maxBytes);
    } catch (const FileError& e) {
        Stop(e);
    }
}

void Dos::Write(std::string_view name, std::span<const uint8_t> bytes)
{
    CheckName(name);
    // In memory the lower-case key makes "A.DAT" and "a.dat" one file, and assign drops all of its
    // old contents.
    if (!saveDir_ || saveReadOnly_) {
        written_[LowerCase(name)].assign(bytes.begin(), bytes.end());
        return;
    }
    try {
        // FindIn gives the name as it stands on disk: writing "SCORE.DAT" over an existing
        // "score.dat" replaces that file instead of adding a second.
        WriteFileSafely(FindIn(*saveDir_, name), bytes);
    } catch (const FileError& e) {
        Stop(e);
    }
}

void Dos::CreateIfMissing(std::string_view name)
{
    // Reading nothing of it still refuses a FIFO or a folder in its place.
    if (Read(name, 0))
        return;
    if (!saveDir_ || saveReadOnly_) {
        // The subscript alone inserts an empty entry.
        written_[LowerCase(name)];
        return;
    }
    try {
        CreateEmptyFile(FindIn(*saveDir_, name));
    } catch (const FileError& e) {
        Stop(e);
    }
}

} // namespace blx
