// Whole-file reading and atomic writing for the tools, with one-line errors naming the file.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace blxkit {

// A failure of a tool: one line, naming the file (and line) it is about.
struct ToolError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

using Bytes = std::vector<uint8_t>;

// Reads a whole file; a missing or unreadable file is a ToolError.
Bytes ReadFile(const std::string& path);

// Writes a whole file through a temporary beside it and a rename, so a reader never sees half a file.
void WriteFileAtomic(const std::string& path, const Bytes& data);
void WriteFileAtomic(const std::string& path, const std::string& text);

// The last part of a path ("data/L001.LEV" gives "L001.LEV").
std::string BaseName(const std::string& path);
// The folder part of a path with its slash ("data/L001.LEV" gives "data/", "L001.LEV" gives "").
std::string DirName(const std::string& path);

} // namespace blxkit
