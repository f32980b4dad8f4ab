/*
 * Turns failures of the file layer into FormatErrors that name the path.
 */
#include "formats/FormatError.h"

#include <cerrno>
#include <cstring>

namespace blx {

FormatError::FormatError(std::string_view message) : std::runtime_error(Printable(message)) {}

std::vector<uint8_t> ReadFormatFile(const std::filesystem::path& path, size_t maxBytes, Longer longer)
{
    std::optional<std::vector<uint8_t>> data;
    try {
        data = ReadRegularFile(path, maxBytes, longer);
    } catch (const FileError& e) {
        throw FormatError(path.string() + ": cannot open: " + e.reason);
    }
    // An empty result carries no reason of its own, so the system's text for ENOENT supplies one.
    if (!data)
        throw FormatError(path.string() + ": cannot open: " + std::strerror(ENOENT));
    return std::move(*data);
}

} // namespace blx
