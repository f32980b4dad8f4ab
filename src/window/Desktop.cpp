/*
 * Names the window and gives it its icon through SDL, and works out from the process's streams and
 * environment whether a fatal line also needs a message box. ThisStart collects the facts,
 * FatalWantsABox judges them without looking at the environment itself, and ShowFatalBox wraps the
 * line before SDL shows it.
 */
#include "window/Desktop.h"

#include "window/WindowIcon.h"

#include <SDL.h>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace blx {

void SetWindowClass()
{
    // SDL 2 reads both from the environment when its video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", AppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", AppId, 0);
}

void ShowWindowIcon(SDL_Window* window)
{
    // The surface borrows the icon's pixels, four bytes each, so freeing it leaves them alone; SDL
    // keeps its own copy for the window.
    const IconPixels icon = WindowIcon();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.rgba), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return; // no icon is no reason to stop
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

StartedFrom ThisStart()
{
    // A variable set to an empty string counts as not set.
    const auto named = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string_view video = driver ? driver : "";
    StartedFrom start;
    start.terminal = isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO);
    start.display = named("DISPLAY") || named("WAYLAND_DISPLAY");
    start.windowless = video == "dummy" || video == "offscreen";
    return start;
}

bool FatalWantsABox(const StartedFrom& start)
{
    return !start.terminal && start.display && !start.windowless;
}

std::string WrappedForBox(const std::string& line, size_t width)
{
    std::string text;
    size_t column = 0;
    for (size_t at = 0; at < line.size();) {
        const size_t blank = line.find(' ', at);
        const size_t end = blank == std::string::npos ? line.size() : blank;
        const size_t word = end - at;
        // With a width of 72 and 65 bytes on the line, a word of 6 still fits (65 + 1 + 6 = 72)
        // and one of 7 starts a new line. The blank at the break is dropped.
        if (column > 0 && column + 1 + word > width) {
            text += '\n';
            column = 0;
        } else if (column > 0) {
            text += ' ';
            ++column;
        }
        text.append(line, at, word);
        column += word;
        at = end + 1;
    }
    return text;
}

void ShowFatalBox(const std::string& program, const std::string& line)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, program.c_str(), WrappedForBox(line).c_str(), nullptr);
}

} // namespace blx
