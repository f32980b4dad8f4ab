/*
 * Finds the folder with the data set, gives the set a short id from its level files and prepares
 * the folder where the player's files are saved. DefaultDataFolder tries the places from
 * DataFolderPlaces in order and takes the first in which MissingDataFiles finds nothing missing.
 * The id from DataSetId is the last part of the path that PlayerSaveFolder builds, so other levels
 * lead to another save folder. Folders are mostly examined through error codes, and problems with
 * the save folder come back as text for the caller to show.
 */
#include "session/Folders.h"

#include "formats/Files.h"
#include "formats/Names.h"
#include "session/InstallPaths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace blx {
namespace {

// The names of the regular files in `dir`, lower-cased.
std::vector<std::string> LowerFileNames(const std::filesystem::path& dir)
{
    // A folder that cannot be opened gives an empty list, so MissingDataFiles then reports the
    // whole set as missing.
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec))
            names.push_back(LowerCase(entry.path().filename().string()));
    // MissingDataFiles looks names up by binary search, which needs this order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::filesystem::path ProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path tells DataFolderPlaces to leave out the places that depend on the program's
    // folder.
    return ec || !exe.is_absolute() ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::string> MissingDataFiles(const std::filesystem::path& dir,
                                          const std::vector<std::string>& dataSet)
{
    if (dataSet.empty())
        return {};
    const auto present = LowerFileNames(dir);
    std::vector<std::string> missing;
    for (const auto& name : dataSet)
        if (!std::binary_search(present.begin(), present.end(), LowerCase(name)))
            missing.push_back(name);
    return missing;
}

std::vector<std::filesystem::path> DataFolderPlaces(const std::filesystem::path& current,
                                                    const std::filesystem::path& programDir)
{
    if (programDir.empty())
        return {current};
    // Normalizing removes the ".." step: with "../share/blx" a program in /usr/bin gives
    // /usr/share/blx.
    return {current, programDir / "data", (programDir / InstalledDataFolder).lexically_normal()};
}

std::optional<std::filesystem::path> DefaultDataFolder(const std::filesystem::path& current,
                                                       const std::filesystem::path& programDir,
                                                       const std::vector<std::string>& dataSet)
{
    for (const auto& place : DataFolderPlaces(current, programDir)) {
        std::error_code ec;
        // The folder must exist even when `dataSet` is empty, a case in which MissingDataFiles
        // reports nothing missing for any path.
        if (std::filesystem::is_directory(place, ec) && MissingDataFiles(place, dataSet).empty())
            return place;
    }
    return std::nullopt;
}

std::string DataSetId(const std::filesystem::path& dir)
{
    return DataSetId(dir, std::nullopt);
}

// The id depends on the hashed bytes and on their order. Changing either gives the same levels a
// new id, and the player's saved files would no longer be found under it.
std::string DataSetId(const std::filesystem::path& dir, const std::optional<std::filesystem::path>& pack)
{
    constexpr uintmax_t Bound = 1 << 20; // no file of the set is larger; past it only the size counts
    uint64_t hash = 0xcbf29ce484222325;  // FNV-1a, 64 bits
    const auto mix = [&](const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            hash = (hash ^ uint8_t(bytes[i])) * 0x100000001b3;
    };
    // The map also sorts by name, so the id does not depend on the order in which a folder lists
    // its files.
    std::map<std::string, std::filesystem::path> files; // by lower-case name; the pack's win
    std::error_code ec;
    // The data folder comes first and the pack second, so a pack file overwrites the entry of the
    // same name. Without a pack the second pointer is null and is skipped.
    for (const auto* folder : {&dir, pack ? &*pack : nullptr}) {
        if (!folder)
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
            const std::string name = LowerCase(entry.path().filename().string());
            const std::string kind = LowerCase(entry.path().extension().string());
            if (entry.is_regular_file(ec) && kind == ".lev")
                files[name] = entry.path();
        }
    }
    for (const auto& [name, path] : files) {
        // The terminating zero is hashed too and the size ends in a colon, which keeps the fields
        // apart: a 3-byte "a.lev" is mixed in as its name, a zero byte, "3:" and then its bytes.
        mix(name.c_str(), name.size() + 1);
        uintmax_t size = std::filesystem::file_size(path, ec);
        if (ec)
            size = 0;
        const std::string sizeText = std::to_string(size) + ":";
        mix(sizeText.data(), sizeText.size());
        try {
            if (const auto bytes = ReadRegularFile(path, Bound))
                mix(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        } catch (const FileError&) {
            // unreadable: only its name and size count, as for a file that vanished
        }
    }
    // Sixteen hex digits and the terminating zero fill the buffer exactly; the id is the first 12
    // digits, the upper 48 bits of the hash.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text, 12);
}

std::optional<std::filesystem::path> PlayerSaveFolder(const std::string& dataSetId)
{
    // Unset, empty and relative values all count as absent. A relative one would make the save
    // folder depend on where the program was started.
    const auto absolute = [](const char* value) {
        return value && *value && std::filesystem::path(value).is_absolute();
    };
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolute(xdg))
        return std::filesystem::path(xdg) / "blx" / dataSetId;
    if (const char* home = std::getenv("HOME"); absolute(home))
        return std::filesystem::path(home) / ".local" / "share" / "blx" / dataSetId;
    return std::nullopt;
}

std::string PrepareSaveFolder(const std::filesystem::path& dir)
{
    std::error_code ec;
    // An existing folder is not an error here, so this can run at every start.
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return ec.message();
    if (!std::filesystem::is_directory(dir, ec))
        return "not a folder";
    try {
        CheckFolderWritable(dir);
    } catch (const FileError& e) {
        return e.reason;
    }
    return "";
}

std::string UnreplaceableSavedFile(const std::filesystem::path& dir, const std::vector<std::string>& names)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // Only the entry's name is lower-cased, so `names` must already be in lower case to match.
        if (std::find(names.begin(), names.end(), LowerCase(name)) == names.end())
            continue;
        // Stops at the first file with a problem and reports it under the spelling it has on disk.
        // Names without a file in the folder raise no complaint.
        if (const auto problem = Unreplaceable(entry.path()))
            return name + ": " + problem->reason;
    }
    return "";
}

} // namespace blx
