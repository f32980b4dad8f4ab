/*
 * Finds, reads and writes numbered level files, in a folder or, when the pack has none, in a map
 * in memory, and lists the pictures a level may name as its background. Reads and writes resolve
 * the path through the same lookup, so a save goes to the file a read would find, whatever the
 * case of its name.
 */
#include "editor/Pack.h"

#include "flow/Flow.h"
#include "formats/Files.h"
#include "formats/LevelRecord.h"
#include "formats/Names.h"

#include <algorithm>
#include <set>

namespace blx {

std::filesystem::path LevelFileIn(const std::filesystem::path& folder, int level)
{
    const std::string name = LevelFileNameFor(level);
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, and the made-up name is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (LowerCase(entry.path().filename().string()) == LowerCase(name))
            return entry.path();
    return folder / name;
}

std::optional<std::vector<uint8_t>> Pack::Read(int level, size_t maxBytes) const
{
    if (!folder_) {
        const auto it = kept_.find(level);
        if (it == kept_.end())
            return std::nullopt;
        // The smaller size keeps the copy inside the stored bytes: 10 bytes read with a limit of 4
        // give the first 4.
        return std::vector<uint8_t>(
            it->second.begin(), it->second.begin() + std::ptrdiff_t(std::min(maxBytes, it->second.size())));
    }
    return ReadRegularFile(LevelFileIn(*folder_, level), maxBytes);
}

void Pack::Write(int level, const std::vector<uint8_t>& bytes)
{
    if (!folder_) {
        kept_[level] = bytes;
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    WriteFileSafely(LevelFileIn(*folder_, level), bytes);
}

std::vector<std::string> BackgroundChoices(const std::vector<std::filesystem::path>& folders)
{
    static const std::set<std::string> GameScreens = {"title.ark",  "options.ark", "hiscrs.ark",
                                                      "over.ark",   "end.ark",     "set1.ark",
                                                      "intro1.ark", "intro2.ark",  "lemfont.fnt"};
    std::map<std::string, std::string> names; // lower case -> as spelt
    for (const auto& folder : folders) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            const std::string lower = LowerCase(name);
            // The length test must come first: on a name under four characters the subtraction
            // would wrap round and substr would throw.
            if (lower.size() < 5 || lower.size() > NameSize || lower.substr(lower.size() - 4) != ".ark" ||
                GameScreens.count(lower) || !IsPlainName(name) || !entry.is_regular_file(ec))
                continue;
            // The first spelling found stays unless an all lower-case one turns up: Sky.ark, then
            // SKY.ARK, then sky.ark ends as sky.ark.
            auto& spelt = names[lower];
            if (spelt.empty() || name == lower)
                spelt = name;
        }
    }
    std::vector<std::string> out;
    for (const auto& [lower, spelt] : names)
        out.push_back(spelt);
    return out;
}

} // namespace blx
