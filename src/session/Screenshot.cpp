/*
 * Chooses the screenshot folder and saves a picture there as two PNG files, one scaled as a window
 * would show it and one in its own size. ScreenshotFolder tries the environment, then the user's
 * folder settings, then a default under the home folder. SaveScreenshot keeps the two files a
 * pair: both get the same base name, or neither stays.
 */
#include "session/Screenshot.h"

#include "formats/Files.h"
#include "picture/Scaler.h"
#include "session/Settings.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace blx {
namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" as user-dirs.dirs writes it. The file is read as any small
// settings file is: a FIFO or a device in its place is passed over without waiting on it.
std::optional<std::filesystem::path> UserDirsPictures(const std::filesystem::path& home)
{
    const auto config = UserConfigFolder();
    if (!config)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = ReadRegularFile(*config / "user-dirs.dirs", SettingsFileLimit);
    } catch (const FileError&) {
        // An unreadable file is treated like a missing one, so the caller falls back to the
        // default folder.
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (!line.starts_with(key) || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // Only a leading $HOME is replaced: with the home /home/u, "$HOME/Pics" gives
        // /home/u/Pics. A value that is still not absolute is passed over.
        if (value.starts_with("$HOME"))
            value = home.string() + value.substr(5);
        if (!value.empty() && value.front() == '/')
            return value;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path ScreenshotFolder()
{
    // An empty or relative value is ignored, since its first character is not '/'.
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/')
        return std::filesystem::path(env) / "blx";
    const auto home = UserHome();
    if (!home)
        throw std::runtime_error("no home folder (HOME is unset or not absolute), so no screenshot folder");
    if (const auto dir = UserDirsPictures(*home))
        return *dir / "blx";
    return *home / "Pictures" / "blx";
}

Picture ScreenshotPicture(const Picture& picture, int width, int height)
{
    Picture shown;
    shown.width = width;
    shown.height = height;
    // Starts black, so whatever the scaler leaves uncovered shows as a black border.
    shown.pixels.assign(size_t(shown.width) * size_t(shown.height), 0);
    Scaler scaler;
    scaler.Draw(picture, shown.pixels.data(), shown.width, Rect{0, 0, shown.width, shown.height});
    return shown;
}

ScreenshotFiles SaveScreenshot(const Picture& picture, const std::filesystem::path& folder, std::time_t when)
{
    std::error_code ec;
    // A folder that already exists is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("cannot create " + folder.string() + ": " + ec.message());
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "blx-%Y-%m-%d-%H%M%S", &local);
    // Encoded once, before any file is made: the retries below repeat only the writing, and a
    // failure here leaves nothing behind.
    const auto shownPng = EncodePng(ScreenshotPicture(picture)), rawPng = EncodePng(picture);
    // Each file is made only where nothing is, not through a link planted at the next name: a name
    // taken moves on to the next one.
    ScreenshotFiles files;
    // The stamp is only exact to the second, so shots within one second get "-2", "-3" and so on,
    // up to "-999".
    for (int n = 1; n <= 999; ++n) {
        const std::string name = std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "");
        files.picture = folder / (name + ".png");
        files.raw = folder / (name + "-" + std::to_string(picture.width) + "x" +
                              std::to_string(picture.height) + ".png");
        try {
            WriteNewFile(files.picture, shownPng);
        } catch (const FileError& e) {
            // Only a taken name leads to another try; a full disk, say, would fail 999 times over.
            if (e.kind == FileError::Kind::Exists)
                continue;
            throw;
        }
        // The picture is already on disk here. If the raw file cannot be made, the picture is
        // removed again, and a taken raw name moves both on to the next number.
        try {
            WriteNewFile(files.raw, rawPng);
            return files;
        } catch (const FileError& e) {
            ::unlink(files.picture.c_str());
            if (e.kind != FileError::Kind::Exists)
                throw;
        }
    }
    throw std::runtime_error("too many screenshots named " + std::string(stamp));
}

} // namespace blx
