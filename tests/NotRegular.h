// Puts what is not a regular file where a reader expects one: a FIFO ("fifo"), a folder ("dir") or a
// link to /dev/zero (any other kind). True when it is in place.
#pragma once
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

namespace blx::test {

inline bool MakeNotRegular(const std::filesystem::path& path, std::string_view kind)
{
    if (kind == "fifo")
        return mkfifo(path.c_str(), 0644) == 0;
    if (kind == "dir")
        return std::filesystem::create_directory(path);
    std::filesystem::create_symlink("/dev/zero", path);
    return true;
}

} // namespace blx::test
