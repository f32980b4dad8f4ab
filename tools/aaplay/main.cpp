// aaplay: plays the intro script of the game ("aaplay intro.scr"): pictures and palette fades, drawn
// through the game's own presenter. BLX_HEADLESS=1 checks the script and ends at once; BLX_WINDOW_ID
// draws into the game's X11 window.
#include "formats/Message.h"
#include "intro/IntroPlayer.h"
#include "picture/Screen.h"
#include "picture/SdlScreen.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr double FrameMs = 1000.0 / 70.0;

// The window the intro is shown in: the game's own when it hands over its id, else one of ours.
class WindowSink : public blx::IntroSink
{
public:
    // A window of our own is 960 x 720, as the intro was always shown.
    WindowSink() : screen_(blx::ScreenSettings{3}, HandedOverWindow()), start_(SDL_GetTicks64()) {}

    bool Frame(const blx::IntroFrame& frame, bool changed) override
    {
        ++frame_;
        if (screen_.EventsMayWait())
            SDL_PumpEvents();
        for (SDL_Event e; SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;) {
            if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN)
                return false;
            if (e.type == SDL_WINDOWEVENT) {
                screen_.Invalidate();
                exposed_ = true;
            }
        }
        if (frame.picture && (changed || exposed_)) {
            const auto& boxes = picture_.Update(
                blx::GraphicsScreen(frame.picture->pixels.data(), frame.picture->rows, frame.levels));
            if (!boxes.empty() || exposed_)
                screen_.Present(picture_.View(), boxes);
            exposed_ = false;
        }
        screen_.Flush();
        const uint64_t due = start_ + uint64_t(double(frame_) * FrameMs);
        const uint64_t now = SDL_GetTicks64();
        if (due > now)
            SDL_Delay(uint32_t(due - now));
        return true;
    }

private:
    static unsigned long HandedOverWindow()
    {
        const char* id = std::getenv("BLX_WINDOW_ID");
        if (!id)
            return 0;
        char* end = nullptr;
        const unsigned long handle = std::strtoul(id, &end, 10);
        return end != id && *end == 0 ? handle : 0;
    }

    blx::SdlScreen screen_;
    blx::ScreenPicture picture_;
    uint64_t start_ = 0;
    long frame_ = 0;
    bool exposed_ = true;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        blx::Tell(std::cerr, "aaplay", "usage: aaplay SCRIPT");
        return 2;
    }
    try {
        const blx::Intro intro = blx::LoadIntro(argv[1]);
        const char* headless = std::getenv("BLX_HEADLESS");
        if (headless && std::string(headless) == "1")
            return 0;
        const blx::SdlVideo video;
        WindowSink sink;
        blx::PlayIntro(intro, sink);
    } catch (const blx::NoDisplay& e) {
        blx::Tell(std::cerr, "aaplay", e.what());
        return 1;
    } catch (const std::exception& e) {
        blx::Tell(std::cerr, "aaplay", e.what());
        return 1;
    }
    return 0;
}
