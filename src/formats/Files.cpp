#include "formats/Files.h"

#include "formats/Message.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace blx {
namespace {

// A descriptor closed when it goes out of scope (its close checked by Close where that matters).
class Fd
{
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Release() { fd_ = -1; }
    void Reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now; false (errno set) when the close reports an error, as a delayed write error is.
    bool Close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string Reason(int err)
{
    return std::strerror(err);
}

FileError::Kind WriteKind(int err)
{
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? FileError::Kind::NoSpace : FileError::Kind::Io;
}

// The temporaries of `name` are "<name>.new-<pid>-<token>-<n>": a writer's process id in the name tells
// a leftover of a killed writer from one another writer is using right now, and the token, drawn once
// per process, tells this process from an earlier one of the same id (the browser's is always 42).
std::string TempPrefix(const std::string& name)
{
    return name + ".new-";
}

const std::string& ProcessToken()
{
    static const std::string token = [] {
        std::random_device random;
        const uint64_t bits = (uint64_t(random()) << 32) ^ random() ^
                              uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
        return std::string(text);
    }();
    return token;
}

bool AllOf(std::string_view text, std::string_view allowed)
{
    return !text.empty() && text.size() <= 18 && text.find_first_not_of(allowed) == std::string_view::npos;
}

// True for the rest of a temporary's name ("<pid>-<token>-<n>", or "<pid>-<n>" as older versions
// named them) when no writer can still be using it: its process has gone, or it is this process's id
// with another token.
bool StaleTemporary(std::string_view rest)
{
    constexpr std::string_view Digits = "0123456789";
    const size_t first = rest.find('-');
    if (first == std::string_view::npos)
        return false;
    const std::string_view pidText = rest.substr(0, first);
    std::string_view token, count = rest.substr(first + 1);
    if (const size_t second = count.find('-'); second != std::string_view::npos) {
        token = count.substr(0, second);
        count = count.substr(second + 1);
        if (!AllOf(token, "0123456789abcdef"))
            return false;
    }
    // Exactly these parts in digits: nothing else of the player's is taken for a temporary.
    if (!AllOf(pidText, Digits) || !AllOf(count, Digits))
        return false;
    const long long pid = std::stoll(std::string(pidText));
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (pid == ::getpid())
        return token != ProcessToken();
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = TempPrefix(name);
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        if (entry.substr(0, prefix.size()) == prefix && StaleTemporary(entry.substr(prefix.size())))
            stale.emplace_back(entry);
    }
    ::closedir(dir);
    for (const auto& s : stale)
        ::unlink((folder / s).c_str()); // removes a link itself, never what it points at
}

// Syncs a file or folder. A file system that has no sync (the browser's keeps its files in memory
// and stores them itself; some others answer EINVAL) leaves nothing to wait for: that is no failure.
bool Synced(int fd)
{
#ifdef __EMSCRIPTEN__
    (void)fd;
    return true;
#else
    return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == ENOSYS;
#endif
}

void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        throw FileError(FileError::Kind::Io, file, "cannot sync its folder: " + Reason(errno));
    if (!Synced(dir.get()))
        throw FileError(FileError::Kind::Io, file, "cannot sync its folder: " + Reason(errno));
}

// True when a regular file the owner may write is at `path` (its status in `st`), false when nothing
// is there; anything else throws the FileError a write would refuse it with.
bool Replaceable(const std::filesystem::path& path, struct stat& st)
{
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return false;
        throw FileError(FileError::Kind::Access, path, Reason(errno));
    }
    if (S_ISLNK(st.st_mode))
        throw FileError(FileError::Kind::Link, path, "a symbolic link, not replaced");
    if (!S_ISREG(st.st_mode))
        throw FileError(FileError::Kind::NotRegular, path, "not a regular file");
    // The mode bits, not access(): a privileged process may write anything, the player still
    // protected the file.
    if ((st.st_mode & S_IWUSR) == 0)
        throw FileError(FileError::Kind::WriteProtected, path, "write-protected, left as it is");
    return true;
}

} // namespace

std::optional<FileError> Unreplaceable(const std::filesystem::path& path)
{
    try {
        struct stat st
        {
        };
        Replaceable(path, st);
        return std::nullopt;
    } catch (const FileError& e) {
        return e;
    }
}

FileError::FileError(Kind k, const std::filesystem::path& p, std::string_view reason)
    : std::runtime_error(Shown(p.string()) + ": " + Printable(reason)), kind(k), path(p),
      reason(Printable(reason))
{}

std::optional<std::vector<uint8_t>> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                                    Longer longer)
{
    // Not blocking: a FIFO opens at once and is refused below instead of waiting for a writer.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw FileError(errno == EISDIR ? FileError::Kind::NotRegular : FileError::Kind::Access, path,
                        errno == EISDIR ? "not a regular file" : Reason(errno));
    }
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        throw FileError(FileError::Kind::Io, path, Reason(errno));
    if (!S_ISREG(st.st_mode))
        throw FileError(FileError::Kind::NotRegular, path, "not a regular file");
    if (longer == Longer::Refuse && uint64_t(st.st_size) > maxBytes)
        throw FileError(FileError::Kind::TooLarge, path,
                        "larger than " + std::to_string(maxBytes) + " bytes");
    std::vector<uint8_t> bytes(std::min<uint64_t>(uint64_t(st.st_size), maxBytes));
    size_t got = 0;
    // The size may change while we read: read to the end or to the limit, whichever comes first.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() == maxBytes)
                break;
            bytes.resize(std::min<size_t>(maxBytes, bytes.size() + 4096));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw FileError(FileError::Kind::Io, path, Reason(errno));
        if (n == 0)
            break;
        got += size_t(n);
    }
    bytes.resize(got);
    if (longer == Longer::Refuse && got == maxBytes) {
        char extra = 0;
        ssize_t n = 0;
        while ((n = ::read(fd.get(), &extra, 1)) < 0 && errno == EINTR) {
        }
        if (n > 0)
            throw FileError(FileError::Kind::TooLarge, path,
                            "larger than " + std::to_string(maxBytes) + " bytes");
    }
    return bytes;
}

namespace {

enum class Placing
{
    Replace, // over what is there, if it may be replaced
    New      // only where nothing is, not even a dangling link
};

void WriteThroughTemporary(const std::filesystem::path& path, std::span<const uint8_t> bytes, Placing placing)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string name = path.filename().string();

    // What is there now decides whether it may be replaced, and the new file's permissions.
    mode_t mode = 0666; // less the umask, as for any new file
    struct stat st
    {
    };
    const auto taken = [&] { return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT; };
    if (placing == Placing::New && taken())
        throw FileError(FileError::Kind::Exists, path, "already there, left as it is");
    const bool replacing = placing == Placing::Replace && Replaceable(path, st);
    if (replacing)
        mode = st.st_mode & 07777;

    RemoveLeftovers(folder, name);
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp;
    Fd fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temp = folder / (TempPrefix(name) + std::to_string(::getpid()) + "-" + ProcessToken() + "-" +
                         std::to_string(counter++));
        fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.get() < 0 && errno != EEXIST)
            throw FileError(errno == ENOSPC || errno == EDQUOT ? FileError::Kind::NoSpace
                                                               : FileError::Kind::Access,
                            path, Reason(errno));
    }
    if (fd.get() < 0)
        throw FileError(FileError::Kind::Access, path, "no free name for the new file");

    const auto fail = [&](FileError::Kind kind, const std::string& reason) {
        ::unlink(temp.c_str());
        throw FileError(kind, path, reason);
    };
    if (replacing)
        ::fchmod(fd.get(), mode); // the umask may have taken bits the old file had
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? WriteKind(errno) : FileError::Kind::Io, n < 0 ? Reason(errno) : "nothing written");
        done += size_t(n);
    }
    if (!Synced(fd.get()))
        fail(WriteKind(errno), Reason(errno));
    if (!fd.Close())
        fail(WriteKind(errno), Reason(errno));
    if (placing == Placing::New) {
        // A second name for the file is made only where none is; the temporary's name then goes.
        if (::link(temp.c_str(), path.c_str()) == 0) {
            ::unlink(temp.c_str());
            SyncFolder(folder, path);
            return;
        }
        const int err = errno;
        if (err == EEXIST)
            fail(FileError::Kind::Exists, "already there, left as it is");
        // A file system without hard links: looked at once more, then renamed.
        if (err != EPERM && err != ENOTSUP && err != ENOSYS)
            fail(FileError::Kind::Access, Reason(err));
        if (taken())
            fail(FileError::Kind::Exists, "already there, left as it is");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail(FileError::Kind::Access, Reason(errno));
    SyncFolder(folder, path);
}

} // namespace

void WriteFileSafely(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    WriteThroughTemporary(path, bytes, Placing::Replace);
}

void WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes)
{
    WriteThroughTemporary(path, bytes, Placing::New);
}

GrowingFile::GrowingFile(const std::filesystem::path& path) : path_(path)
{
    if (const auto refused = Unreplaceable(path))
        throw *refused;
    // Not blocking: a FIFO that came in the meantime is refused below, never waited on.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        throw FileError(errno == ELOOP ? FileError::Kind::Link : FileError::Kind::Access, path,
                        Reason(errno));
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw FileError(FileError::Kind::NotRegular, path, "not a regular file");
    if (::ftruncate(fd.get(), 0) != 0)
        throw FileError(WriteKind(errno), path, Reason(errno));
    fd_ = fd.get();
    fd.Release();
}

GrowingFile::~GrowingFile()
{
    try {
        Close();
    } catch (const FileError&) {
        // what was written stays; a failure to sync at the end has nobody left to tell
    }
}

void GrowingFile::Append(std::string_view text)
{
    if (fd_ < 0)
        throw FileError(FileError::Kind::Io, path_, "already closed");
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileError(n < 0 ? WriteKind(errno) : FileError::Kind::Io, path_,
                            n < 0 ? Reason(errno) : "nothing written");
        text.remove_prefix(size_t(n));
    }
}

void GrowingFile::Close()
{
    if (fd_ < 0)
        return;
    Fd fd(fd_);
    fd_ = -1;
    if (!Synced(fd.get()) || !fd.Close())
        throw FileError(WriteKind(errno), path_, Reason(errno));
}

void CheckFolderWritable(const std::filesystem::path& folder)
{
    const auto probe = folder / (".blx-write-check-" + std::to_string(::getpid()) + "-" + ProcessToken());
    Fd fd(::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        throw FileError(errno == ENOSPC || errno == EDQUOT ? FileError::Kind::NoSpace
                                                           : FileError::Kind::Access,
                        folder, Reason(errno));
    ::unlink(probe.c_str());
}

bool CreateEmptyFile(const std::filesystem::path& path)
{
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() >= 0) {
        if (!fd.Close())
            throw FileError(WriteKind(errno), path, Reason(errno));
        SyncFolder(path.has_parent_path() ? path.parent_path() : ".", path);
        return true;
    }
    if (errno != EEXIST)
        throw FileError(errno == ENOSPC || errno == EDQUOT ? FileError::Kind::NoSpace
                                                           : FileError::Kind::Access,
                        path, Reason(errno));
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0)
        throw FileError(FileError::Kind::Access, path, Reason(errno));
    if (S_ISLNK(st.st_mode))
        throw FileError(FileError::Kind::Link, path, "a symbolic link, not followed");
    if (!S_ISREG(st.st_mode))
        throw FileError(FileError::Kind::NotRegular, path, "not a regular file");
    return false;
}

std::string Printable(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = uint8_t(c);
        if (b == '\r')
            out += "\\r";
        else if (b == '\n')
            out += "\\n";
        else if (b == '\t')
            out += "\\t";
        else if (b < 0x20 || b == 0x7F)
            out += {'\\', 'x', Hex[b >> 4], Hex[b & 15]};
        else
            out += c;
    }
    return out;
}

} // namespace blx
