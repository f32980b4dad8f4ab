// Synthetic SDL events for the window host tests on SDL's window-less driver, and the fixture of a
// window host over a fresh PC.
#pragma once
#include "Harness.h"
#include "picture/Layout.h"
#include "window/SdlHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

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

// A PC on a fresh data folder with the window host (960 x 720) attached and started; the driver and
// the environment are the caller's to set before Open.
struct WindowFixture : ::testing::Test
{
    std::filesystem::path dir = FreshFolder();
    std::unique_ptr<SdlHost> host;
    std::unique_ptr<Pc> pc;

    // Closes the host and PC there are, then opens new ones; `pointer` places the mouse first.
    void Open(PlayerOptions options = {}, std::optional<Point> pointer = std::nullopt)
    {
        host.reset();
        pc.reset();
        MachineConfig config;
        config.dataDir = dir;
        pc = std::make_unique<Pc>(config);
        if (pointer)
            pc->Mouse().SetPosition(pointer->x, pointer->y);
        host = std::make_unique<SdlHost>(SdlHost::Settings{3, false}, std::move(options));
        pc->Attach(host.get());
        host->Start(*pc);
    }
    void TearDown() override
    {
        host.reset();
        std::filesystem::remove_all(dir);
    }
    void NextRetrace() { pc->AdvanceTo(pc->NextRetraceStart()); }
};

} // namespace blx::test
