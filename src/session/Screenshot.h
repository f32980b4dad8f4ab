// Screenshots from the window: the picture at 4:3 as the player sees it (1280 x 960) and the raw
// picture (320 x 200, or 640 x 400 for the text screen), as PNG files named by date and time in
// $XDG_PICTURES_DIR/blx/ (from the environment or user-dirs.dirs), else ~/Pictures/blx/.
#pragma once
#include "picture/Picture.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace blx {

inline constexpr int ScreenshotWidth = 1280, ScreenshotHeight = 960;

std::filesystem::path ScreenshotFolder();

// The picture scaled to width x height as the window shows it (the sharp scaling).
Picture ScreenshotPicture(const Picture& picture, int width = ScreenshotWidth, int height = ScreenshotHeight);

struct ScreenshotFiles
{
    std::filesystem::path picture, raw;
};

// Writes both files into `folder` (created), named after `when` in local time; throws
// std::runtime_error with the reason when they cannot be written.
ScreenshotFiles SaveScreenshot(const Picture& picture, const std::filesystem::path& folder, std::time_t when);

} // namespace blx
