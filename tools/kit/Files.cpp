/*
 * Puts the game library's file reading and writing behind the tools' error type: a FileError
 * becomes a ToolError that starts with the path. Also splits paths at the last slash.
 */
#include "Files.h"

#include "formats/Files.h"

#include <cerrno>
#include <cstring>

namespace blxkit {

Bytes ReadFile(const std::string& path, size_t maxBytes)
{
    std::optional<Bytes> data;
    try {
        data = blx::ReadRegularFile(path, maxBytes, blx::Longer::Refuse);
    } catch (const blx::FileError& e) {
        throw ToolError(path + ": cannot open: " + e.reason);
    }
    // A missing file comes back as an empty optional, not as a FileError, so its message is made
    // here.
    if (!data)
        throw ToolError(path + ": cannot open: " + std::strerror(ENOENT));
    return std::move(*data);
}

void WriteFileAtomic(const std::string& path, const Bytes& data)
{
    try {
        blx::WriteFileSafely(path, data);
    } catch (const blx::FileError& e) {
        throw ToolError(path + ": cannot write: " + e.reason);
    }
}

void WriteFileAtomic(const std::string& path, const std::string& text)
{
    WriteFileAtomic(path, Bytes(text.begin(), text.end()));
}

std::string BaseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path)
{
    // The slash stays on the folder part, so DirName(p) + BaseName(p) gives p again.
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace blxkit
