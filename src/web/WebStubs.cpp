// What the window's SDL parts give the host options and the start-up, as the page has it: no desktop
// window (the page's title and icon are its own) and no key bindings (the browser's keys are fixed).
#include "input/Bindings.h"
#include "window/Desktop.h"

namespace blx {

void SetWindowClass() {}

void ShowWindowIcon(SDL_Window*) {}

std::optional<std::string> KeyBindingError(std::string_view)
{
    return "the page takes no key bindings";
}

} // namespace blx
