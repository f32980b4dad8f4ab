/*
 * Hands the tools' reads and writes to the shared format code, turns a write's FileError into a
 * ToolError, and splits paths at the last slash.
 */
#include "ToolFiles.h"

#include "formats/Files.h"

namespace blxkit {

Bytes ReadFile(const std::string& path, size_t maxBytes)
{
    return blx::ReadFormatFile(path, maxBytes, blx::Longer::Refuse);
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
    // Both overloads share one error path; the text's bytes go over unchanged, without a
    // terminator.
    WriteFileAtomic(path, Bytes(text.begin(), text.end()));
}

std::string BaseName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    // Keeping the slash lets DirName + BaseName rebuild the path.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace blxkit
