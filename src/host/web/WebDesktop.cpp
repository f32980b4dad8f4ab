// The page has no desktop window: its title and icon are the page's own.
#include "host/Desktop.h"

namespace blx {

void SetWindowClass() {}

void ShowWindowIcon(SDL_Window*) {}

} // namespace blx
