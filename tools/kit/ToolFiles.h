// File reading and writing for the tools, with one-line errors naming the file: reads take regular files
// only, up to a size bound; writes go through a new file created beside the old one without following
// links, synced and renamed into place (see formats/Files.h).
#pragma once
#include "formats/FormatError.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace blxkit {

// A failure of a tool: one line, naming the file (and line) it is about; control bytes in it are kept
// escaped. The same failure as a data file's that does not hold its format.
using ToolError = blx::FormatError;

using Bytes = std::vector<uint8_t>;

// The most a tool reads of one file: far more than any data file or picture source.
inline constexpr size_t ReadLimit = 64 << 20;

// Reads a whole regular file of at most `maxBytes`; a missing, unreadable, larger or irregular file
// (a FIFO, a device, a folder) is a ToolError.
Bytes ReadFile(const std::string& path, size_t maxBytes = ReadLimit);

// Writes a whole file through a temporary beside it and a rename, so a reader never sees half a file.
// A link or a write-protected file in its place is a ToolError and stays as it is.
void WriteFileAtomic(const std::string& path, const Bytes& data);
void WriteFileAtomic(const std::string& path, const std::string& text);

// The last part of a path ("data/L001.LEV" gives "L001.LEV").
std::string BaseName(const std::string& path);
// The folder part of a path with its slash ("data/L001.LEV" gives "data/", "L001.LEV" gives "").
std::string DirName(const std::string& path);

} // namespace blxkit
