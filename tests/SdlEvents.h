// Synthetic SDL events for the window host tests on SDL's window-less driver.
#pragma once
#include <SDL.h>

#include <cstring>

namespace blx::test {

inline void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}
inline void KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    PushKey(SDL_KEYDOWN, key, mod);
}
inline void KeyUp(SDL_Keycode key)
{
    PushKey(SDL_KEYUP, key);
}
inline void Text(const char* text)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}
inline void Button(Uint32 type, Uint8 button)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    SDL_PushEvent(&e);
}
inline void Click(Uint8 button = SDL_BUTTON_LEFT)
{
    Button(SDL_MOUSEBUTTONDOWN, button);
    Button(SDL_MOUSEBUTTONUP, button);
}
inline void Motion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}
inline void WindowEvent(Uint8 event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}
inline void PadButton(Uint32 type, Uint8 button)
{
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    SDL_PushEvent(&e);
}
inline void PadAxis(Uint8 axis, Sint16 value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    SDL_PushEvent(&e);
}

} // namespace blx::test
