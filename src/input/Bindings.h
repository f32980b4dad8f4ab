// The window's own keys (mute, screenshot, pause, the keyboard paddle's button) as the settings file
// and the command line name them: an SDL key name with optional "Ctrl+", "Alt+" and "Shift+" in front
// ("Alt+M", "Left Ctrl", "F12"), or "none". A key that types text is refused unless Ctrl or Alt is
// part of it, so the game's text entry never loses a character to the window.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace blx {

struct KeyBinding
{
    SDL_Keycode key = SDLK_UNKNOWN; // SDLK_UNKNOWN: no key
    Uint16 modifiers = KMOD_NONE;   // KMOD_CTRL, KMOD_ALT, KMOD_SHIFT as required

    // True for a key press of this binding: the key, with every required modifier held (either side).
    bool Matches(const SDL_Keysym& pressed) const;
    // True for the key alone, with or without modifiers (its release).
    bool IsKey(SDL_Keycode k) const { return key != SDLK_UNKNOWN && k == key; }
};

// The binding named by `text`; nothing when it names no key or one that types text.
std::optional<KeyBinding> ParseKeyBinding(std::string_view text);
// Why `text` is no binding, or nothing when it is one.
std::optional<std::string> KeyBindingError(std::string_view text);

} // namespace blx
