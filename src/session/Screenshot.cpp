#include "session/Screenshot.h"

#include "picture/Scaler.h"
#include "session/Settings.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace blx {
namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" as user-dirs.dirs writes it.
std::optional<std::filesystem::path> UserDirsPictures()
{
    std::ifstream in(UserConfigFolder() / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (!line.starts_with(key) || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME"))
            value = UserHome().string() + value.substr(5);
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path ScreenshotFolder()
{
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/')
        return std::filesystem::path(env) / "blx";
    if (const auto dir = UserDirsPictures())
        return *dir / "blx";
    return UserHome() / "Pictures" / "blx";
}

Picture ScreenshotPicture(const Picture& picture, int width, int height)
{
    Picture shown;
    shown.width = width;
    shown.height = height;
    shown.pixels.assign(size_t(shown.width) * size_t(shown.height), 0);
    Scaler scaler;
    scaler.Draw(picture, shown.pixels.data(), shown.width, Rect{0, 0, shown.width, shown.height});
    return shown;
}

ScreenshotFiles SaveScreenshot(const Picture& picture, const std::filesystem::path& folder, std::time_t when)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("cannot create " + folder.string() + ": " + ec.message());
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "blx-%Y-%m-%d-%H%M%S", &local);
    ScreenshotFiles files;
    for (int n = 1;; ++n) {
        const std::string name = std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        files.picture = folder / (name + ".png");
        files.raw = folder / (name + "-" + std::to_string(picture.width) + "x" +
                              std::to_string(picture.height) + ".png");
        if (!std::filesystem::exists(files.picture, ec) && !std::filesystem::exists(files.raw, ec))
            break;
        if (n > 999)
            throw std::runtime_error("too many screenshots named " + std::string(stamp));
    }
    WritePng(files.picture, ScreenshotPicture(picture));
    WritePng(files.raw, picture);
    return files;
}

} // namespace blx
