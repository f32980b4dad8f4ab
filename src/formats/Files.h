// Files on the host, read and written safely: only regular files are read, and no more of them than
// the reader asks for; a file is replaced by a new one created beside it (exclusively, never through a
// link), synced and renamed into place, so a reader sees the old file or the new one, never a part.
// Messages that name files follow the message rule (formats/Message.h), so every message stays one line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace blx {

// A file that cannot be read or written as asked. `what()` names the file and the reason in one line
// ("/save/hiscrs.pnt: write-protected").
struct FileError : std::runtime_error
{
    enum class Kind
    {
        NotRegular,     // a folder, a FIFO, a device...
        TooLarge,       // larger than the reader takes
        Link,           // a symbolic link where a file is to be created or replaced
        Exists,         // something where only a new file may go
        WriteProtected, // the owner's write permission is off: the player protected it
        NoSpace,        // the disk (or the file size limit) is full
        Access,         // no permission, or some other failure to open or create
        Io              // a read or write error
    };
    FileError(Kind kind, const std::filesystem::path& path, std::string_view reason);
    Kind kind;
    std::filesystem::path path;
    std::string reason; // what() without the file's name
};

// What a bounded read does with a file longer than its limit.
enum class Longer
{
    ReadPart, // read the first bytes, as a reader that needs no more would
    Refuse    // a FileError of kind TooLarge
};

// Reads at most `maxBytes` of a regular file; nothing when the file does not exist. A FIFO, device or
// folder is refused without waiting on it.
std::optional<std::vector<uint8_t>> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                                    Longer longer = Longer::ReadPart);

// Replaces (or creates) the file with exactly `bytes`. The new file is written under a fresh name in the
// same folder, created exclusively without following links, written, synced and closed with every
// step checked, renamed over the old one, and the folder synced. A link or anything but a regular file
// at `path`, or a file without its owner's write permission, is refused and left alone. On failure the
// old file is as it was and the temporary is gone. Temporaries left by a process that was killed are
// removed on the next write.
void WriteFileSafely(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Writes a new file with exactly `bytes` as WriteFileSafely does, but only where nothing is at `path`
// (not even a link): anything there is a FileError of kind Exists and is left alone.
void WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// A file written a piece at a time as it grows (a recording while it is made): created, or a regular
// file that may be replaced cut to nothing; never through a link, never a FIFO or a device. Each
// Append is written whole; Close (or the end of its life) syncs it. Failures are FileErrors.
class GrowingFile
{
public:
    explicit GrowingFile(const std::filesystem::path& path);
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;
    void Append(std::string_view text);
    void Close();
    const std::filesystem::path& Path() const { return path_; }

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

// Why WriteFileSafely would refuse to replace the file at `path` (a link, not a regular file, its
// owner's write permission off), or nothing when it would not: the file is missing or may be replaced.
// Only looked at, never opened.
std::optional<FileError> Unreplaceable(const std::filesystem::path& path);

// Throws the FileError that keeps a new file from being made in the folder (a full disk shows only
// when a file is written); a probe file is made and removed again.
void CheckFolderWritable(const std::filesystem::path& folder);

// Creates an empty file when nothing is at `path`; true when it created one. A link (even a dangling one)
// at `path` is refused, never followed; an existing regular file is kept as it is.
bool CreateEmptyFile(const std::filesystem::path& path);

// The text with control bytes shown escaped: "\r", "\n", "\t", other C0 bytes and DEL as "\xNN"
// (a NUL is "\x00"). Everything else stands as it is.
std::string Printable(std::string_view text);

} // namespace blx
