// aaplay: plays the intro script of the game ("aaplay intro.scr"): pictures and palette fades.
// BLX_HEADLESS=1 checks the script and ends at once; BLX_WINDOW_ID draws into the game's X11 window.
#include "Files.h"
#include "IntroScript.h"
#include "Picture.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

using namespace blxkit;

namespace {

constexpr double FrameMs = 1000.0 / 70.0;

struct Picture256
{
    Picture picture;
    Palette palette;
};

// Reads every picture the script names; anything missing or broken is a ToolError.
std::map<std::string, Picture256> LoadPictures(const std::vector<IntroStep>& steps)
{
    std::map<std::string, Picture256> pictures;
    for (const auto& s : steps)
        if (s.kind == IntroStep::Picture && !pictures.count(s.picture + "|" + s.palette))
            pictures[s.picture + "|" + s.palette] = {ReadArk(s.picture), ReadPalette(s.palette)};
    return pictures;
}

// The window we draw into: the game's own, or one of our own.
class Screen
{
public:
    Screen()
    {
        if (const char* id = std::getenv("BLX_WINDOW_ID")) {
            char* end = nullptr;
            unsigned long long handle = std::strtoull(id, &end, 10);
            if (end != id && *end == 0 && handle != 0) {
                window_ = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(handle)));
                if (window_ && !SDL_GetWindowSurface(window_)) {
                    SDL_DestroyWindow(window_);
                    window_ = nullptr;
                }
            }
        }
        if (!window_)
            window_ = SDL_CreateWindow("BLX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                       SDL_WINDOW_RESIZABLE);
        if (!window_)
            throw ToolError(std::string("cannot open a window: ") + SDL_GetError());
        frame_ = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!frame_)
            throw ToolError(std::string("cannot make the picture: ") + SDL_GetError());
    }
    ~Screen()
    {
        SDL_FreeSurface(frame_);
        SDL_DestroyWindow(window_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Shows the picture under the given 6-bit levels (0..63, fractions allowed).
    void Show(const Picture& p, const std::array<std::array<double, 3>, 256>& levels)
    {
        uint32_t colours[256];
        for (int i = 0; i < 256; ++i) {
            auto c = [&](int k) {
                return uint32_t(
                    WidenLevel(uint8_t(std::clamp(levels[size_t(i)][size_t(k)], 0.0, 63.0) + 0.5)));
            };
            colours[i] = (c(0) << 16) | (c(1) << 8) | c(2);
        }
        SDL_LockSurface(frame_);
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame_->pixels) + y * frame_->pitch);
            for (int x = 0; x < ScreenWidth; ++x)
                row[x] = y < p.rows ? colours[p.At(x, y)] : 0;
        }
        SDL_UnlockSurface(frame_);
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target)
            return;
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        // the largest 4:3 picture that fits, in the middle: pixels 1.2 times as high as wide, as the
        // game shows them
        int w = target->w, h = target->w * 3 / 4;
        if (h > target->h) {
            h = target->h;
            w = target->h * 4 / 3;
        }
        SDL_Rect dest{(target->w - w) / 2, (target->h - h) / 2, w, h};
        SDL_BlitScaled(frame_, nullptr, target, &dest);
        SDL_UpdateWindowSurface(window_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Surface* frame_ = nullptr;
};

// Plays the steps; returns early when a key or a mouse button is pressed or the window closes.
void Play(const std::vector<IntroStep>& steps, const std::map<std::string, Picture256>& pictures)
{
    Screen screen;
    const Picture256* current = nullptr;
    std::array<std::array<double, 3>, 256> shown{};
    uint64_t start = SDL_GetTicks64();
    long frame = 0;
    // What the window shows now: during a pause nothing changes, and nothing is drawn.
    const Picture256* drawn = nullptr;
    std::array<std::array<double, 3>, 256> drawnLevels{};
    auto nextFrame = [&]() {
        ++frame;
        bool exposed = false;
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN)
                return false;
            exposed |= e.type == SDL_WINDOWEVENT;
        }
        if (current && (exposed || drawn != current || drawnLevels != shown)) {
            screen.Show(current->picture, shown);
            drawn = current;
            drawnLevels = shown;
        }
        uint64_t due = start + uint64_t(frame * FrameMs);
        uint64_t now = SDL_GetTicks64();
        if (due > now)
            SDL_Delay(uint32_t(due - now));
        return true;
    };
    for (const auto& s : steps) {
        if (s.kind == IntroStep::Picture) {
            current = &pictures.at(s.picture + "|" + s.palette);
            for (auto& c : shown)
                c = {0, 0, 0};
            continue;
        }
        std::array<std::array<double, 3>, 256> from = shown, to = shown;
        for (int i = 0; i < 256; ++i)
            for (int k = 0; k < 3; ++k) {
                double target = current ? current->palette.rgb[size_t(i)][size_t(k)] : 0;
                switch (s.kind) {
                case IntroStep::FadeIn:
                    to[size_t(i)][size_t(k)] = target;
                    break;
                case IntroStep::FadeOut:
                    to[size_t(i)][size_t(k)] = 0;
                    break;
                case IntroStep::Flash:
                    to[size_t(i)][size_t(k)] = 63;
                    break;
                case IntroStep::FadeWhite:
                    from[size_t(i)][size_t(k)] = 63;
                    to[size_t(i)][size_t(k)] = target;
                    break;
                default:
                    break;
                }
            }
        for (int f = 1; f <= s.frames; ++f) {
            double t = double(f) / s.frames;
            for (int i = 0; i < 256; ++i)
                for (int k = 0; k < 3; ++k)
                    shown[size_t(i)][size_t(k)] = from[size_t(i)][size_t(k)] +
                                                  (to[size_t(i)][size_t(k)] - from[size_t(i)][size_t(k)]) * t;
            if (!nextFrame())
                return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "aaplay: usage: aaplay SCRIPT\n");
        return 2;
    }
    std::string name = argv[1];
    try {
        if (!IsPlainName(name))
            throw ToolError(name + ": only a plain file name of the working folder can be played");
        Bytes text = ReadFile(name);
        std::vector<IntroStep> steps = ParseIntroScript(std::string(text.begin(), text.end()), name);
        std::map<std::string, Picture256> pictures = LoadPictures(steps);
        const char* headless = std::getenv("BLX_HEADLESS");
        if (headless && std::string(headless) == "1")
            return 0;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw ToolError(std::string("cannot start SDL: ") + SDL_GetError());
        try {
            Play(steps, pictures);
        } catch (...) {
            SDL_Quit();
            throw;
        }
        SDL_Quit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "aaplay: %s\n", e.what());
        return 1;
    }
    return 0;
}
