/*
 * Checks and folds names byte by byte, without touching the file system.
 */
#include "formats/Names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace blx {

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Unsigned, so bytes from 128 up fail the upper bound.
        const auto u = static_cast<unsigned char>(c);
        return u > ' ' && u < 127 && c != '/' && c != '\\' && c != ':';
    });
}

std::string LowerCase(std::string_view name)
{
    std::string lower(name);
    // std::tolower is undefined for negative values, hence the cast.
    for (char& c : lower)
        c = char(std::tolower(uint8_t(c)));
    return lower;
}

} // namespace blx
