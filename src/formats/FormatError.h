// A data file (or a tool's source for one) that does not hold its format: one line naming the file,
// and the line where there is one, and what is wrong ("intro.scr:3: unknown step 'fade'"). Control
// bytes in it are kept escaped. And the whole-file read of the format readers that take a path.
#pragma once
#include "formats/Files.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace blx {

struct FormatError : std::runtime_error
{
    explicit FormatError(std::string_view message);
};

// Reads a regular file through the file layer, at most `maxBytes` of it; a missing, unreadable or
// irregular file (a FIFO, a device, a folder) is a FormatError "PATH: cannot open: why".
std::vector<uint8_t> ReadFormatFile(const std::filesystem::path& path, size_t maxBytes,
                                    Longer longer = Longer::ReadPart);

} // namespace blx
