// How the window shows itself to the desktop: the desktop id as its class, so a desktop matches it to
// its desktop file (StartupWMClass), the program's icon, and a fatal stop's line in a message box
// when the game was started from the desktop, where nobody reads standard error.
#pragma once
#include <string>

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

// How the program was started, as far as a fatal stop's message box cares.
struct StartedFrom
{
    bool terminal = false;   // standard input, output or error is a terminal
    bool display = false;    // DISPLAY or WAYLAND_DISPLAY names a display
    bool windowless = false; // SDL_VIDEODRIVER asks for no window on it (dummy, offscreen)
};
StartedFrom ThisStart();
// Whether a fatal stop also shows its line in a message box: not from a terminal (a desktop launcher,
// whose standard error nobody sees), with a display to show it on.
bool FatalWantsABox(const StartedFrom& start);
// The line broken at blanks into lines of at most `width` bytes (a longer word stays whole), for a box
// that does not wrap.
std::string WrappedForBox(const std::string& line, size_t width = 72);
// Shows the line in SDL's simple message box, titled with the program's name, until it is closed;
// nothing when no box can be shown.
void ShowFatalBox(const std::string& program, const std::string& line);

} // namespace blx
