#include "window/Desktop.h"

#include "window/WindowIcon.h"

#include <SDL.h>
#include <cstdlib>

namespace blx {

void SetWindowClass()
{
    // SDL 2 reads both from the environment when its video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", AppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", AppId, 0);
}

void ShowWindowIcon(SDL_Window* window)
{
    const IconPixels icon = WindowIcon();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.rgba), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return; // no icon is no reason to stop
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

} // namespace blx
