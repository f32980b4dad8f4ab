// How the window shows itself to the desktop: the desktop id as its class, so a desktop matches it to
// its desktop file (StartupWMClass), and the program's icon.
#pragma once

struct SDL_Window;

namespace blx {

#ifndef BLX_APP_ID
#define BLX_APP_ID "io.github.blx.Blx"
#endif
// The desktop id: the names of the desktop file, the icons and the metainfo.
inline constexpr const char* AppId = BLX_APP_ID;

// Names the windows about to be opened with the desktop id (X11 class, Wayland app id) unless the
// environment already names them. Call before SDL opens its video.
void SetWindowClass();
// Gives the window the program's icon.
void ShowWindowIcon(SDL_Window* window);

} // namespace blx
