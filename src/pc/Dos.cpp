#include "pc/Dos.h"

#include "formats/Names.h"
#include "pc/Fatal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace blx {
namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
           });
}

} // namespace

bool Dos::IsPlainName(std::string_view name)
{
    return blx::IsPlainName(name);
}

std::filesystem::path Dos::Resolve(std::string_view name) const
{
    if (!IsPlainName(name))
        throw Fatal("Bad file name: " + std::string(name));
    for (const auto& file : extra_)
        if (SameName(file.filename().string(), name))
            return file;
    const std::filesystem::path exact = dir_ / std::string(name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
        if (SameName(entry.path().filename().string(), name))
            return entry.path();
    return exact;
}

bool Dos::Exists(std::string_view name) const
{
    std::error_code ec;
    return std::filesystem::is_regular_file(Resolve(name), ec);
}

std::optional<std::vector<uint8_t>> Dos::Read(std::string_view name) const
{
    const auto path = Resolve(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Fatal("Path/File access error: " + std::string(name));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw Fatal("Device I/O error: " + std::string(name));
    return bytes;
}

void Dos::Write(std::string_view name, std::span<const uint8_t> bytes) const
{
    const auto path = Resolve(name);
    auto temp = path;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw Fatal("Disk full or write-protected: " + std::string(name));
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw Fatal("Path/File access error: " + std::string(name));
    }
}

void Dos::CreateIfMissing(std::string_view name) const
{
    const auto path = Resolve(name);
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return;
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw Fatal("Path/File access error: " + std::string(name));
}

} // namespace blx
