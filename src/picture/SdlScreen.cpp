/*
 * Puts a scaled picture into a window by one of three paths settled while the screen is
 * constructed: an SDL renderer, shared memory on X11, or SDL's window surface. Present notes the
 * picture's size, takes the whole-redraw flag and hands on to the path's own method, which redraws
 * everything if the drawable's size changed since the last present and otherwise scales just the
 * changed boxes. The renderer path ends in Flush, which can hold a finished picture back until a
 * later call. SdlVideo must outlive the screens, because its destructor shuts SDL down.
 */
#include "picture/SdlScreen.h"

#include "formats/Message.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace blx {
namespace {

// Does not return, so code after a failed check can use the window, surface or texture without
// testing it again.
[[noreturn]] void SdlFailure(const std::string& what)
{
    throw std::runtime_error(what + ": " + SDL_GetError());
}

bool HasEnv(const char* name)
{
    // A variable that is set but empty counts as unset, so DISPLAY="" is the same as no display.
    const char* value = std::getenv(name);
    return value && *value;
}

// The steady clock does not run backwards, which the unsigned subtraction in Flush relies on.
uint64_t NowNs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// Whether the renderer draws with the graphics hardware, not a software rasteriser behind OpenGL.
bool HardwareRenderer(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    // A renderer that cannot be queried counts as software.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
        return false;
    const std::string name = info.name ? info.name : "";
    if (name == "software")
        return false;
    // Only names beginning with "opengl" (opengles2 too) need the closer look below; other
    // accelerated drivers are taken at their word.
    if (name.rfind("opengl", 0) != 0)
        return true;
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString answers for the current GL context, so this has to run while the new renderer's
    // context is current, as it is straight after its creation in OpenRenderer.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
    if (!text)
        return false;
    const std::string gl = reinterpret_cast<const char*>(text);
    // The search is case-sensitive and matches anywhere in the text, so a name with a version
    // after "llvmpipe" is caught too.
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "SWR", "swrast"})
        if (gl.find(soft) != std::string::npos)
            return false;
    return true;
}

// Drops rectangles without area, so an empty list tells the present methods that there is nothing
// to push.
void Push(std::vector<SDL_Rect>& out, const Rect& r)
{
    if (r.w > 0 && r.h > 0)
        out.push_back({r.x, r.y, r.w, r.h});
}

} // namespace

bool RenderingDevicePresent(const std::filesystem::path& dev)
{
    // With an error code, a missing dri directory gives an empty loop instead of an exception, and
    // the test goes on to nvidiactl.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dev / "dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return std::filesystem::exists(dev / "nvidiactl", ec);
}

QuietErrors::QuietErrors()
{
    // Text buffered so far still goes to the real standard error; flushed later it would be lost.
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when the old descriptor could be kept, since otherwise there would be no way
    // back.
    if (saved_ >= 0 && null >= 0)
        dup2(null, 2);
    // Descriptor 2 is now its own reference to /dev/null, so this one is no longer needed.
    if (null >= 0)
        close(null);
}

QuietErrors::~QuietErrors()
{
    // Whatever was buffered while quiet has to go to /dev/null before the real descriptor returns,
    // or it would appear after all.
    std::fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, 2);
        close(saved_);
    }
}

SdlVideo::SdlVideo()
{
    // With no display named and no graphics device, SDL would pick a window-less driver and the
    // program would run unseen.
    const bool chosen = HasEnv("SDL_VIDEODRIVER");
    // A driver named in SDL_VIDEODRIVER skips this test. Otherwise, with no display server, one
    // graphics card that can be both read and written is enough to go on.
    if (!chosen && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        bool drm = false;
        for (const char* card : {"/dev/dri/card0", "/dev/dri/card1"})
            drm = drm || access(card, R_OK | W_OK) == 0;
        if (!drm)
            throw NoDisplay();
    }
    int started = 0;
    {
        // The inner scope ends the silence before any exception below is thrown, so standard error
        // works again when the failure is reported.
        const QuietErrors quiet;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) {
        if (!chosen && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY"))
            throw NoDisplay();
        SdlFailure("cannot open a window");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // These drivers show nothing on a screen, so they are accepted only when the environment asked
    // for a driver itself.
    if (!chosen && (name == "offscreen" || name == "dummy" || name == "evdev")) {
        // The destructor does not run when the constructor throws, so SDL is shut down here by
        // hand.
        SDL_Quit();
        throw NoDisplay();
    }
    // Keeps SDL from building its window surface on top of a renderer. Set here because it must be
    // in place before the first surface is asked for.
    if (name == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

SdlVideo::~SdlVideo()
{
    SDL_Quit();
}

SdlScreen::SdlScreen(const ScreenSettings& settings, unsigned long foreign) : settings_(settings)
{
    if (foreign != 0) {
        window_ = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(foreign)));
        if (window_)
            x11_ = X11Framebuffer::Open(window_);
        // SDL's surface is requested only if the X11 framebuffer could not be opened. A foreign
        // window that offers neither is given up, and the code below opens a window of our own.
        if (window_ && !x11_ && !SDL_GetWindowSurface(window_)) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        if (window_) {
            ownWindow_ = false;
            FindDisplayConnection();
            return; // another program's window: drawn through its framebuffer only
        }
    }
    int scale = settings.scale;
    if (scale <= 0) {
        SDL_Rect usable{};
        scale = 3;
        // The largest whole scale that fits in nine tenths of the usable desktop, but at least 1.
        // For 1920 x 1040: 1728 / 320 = 5 and 936 / 240 = 3, so the scale is 3. If the bounds
        // cannot be read it stays 3.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            scale = std::max(1, std::min(usable.w * 9 / 10 / 320, usable.h * 9 / 10 / 240));
    }
    // With high DPI allowed the drawable can have more pixels than the window's logical size,
    // which is why InDrawable converts positions.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("BLX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                               240 * scale, flags);
    if (!window_)
        SdlFailure("cannot open a window");
    SDL_SetWindowMinimumSize(window_, 320, 240);
    // Without a device to render on, a renderer could only be a software rasteriser behind OpenGL,
    // whose libraries (about 78 MB resident) stay loaded once tried: the choice is made first.
    const bool tryRenderer = settings.renderer != RendererChoice::Software &&
                             (settings.softwareRendererCounts || RenderingDevicePresent());
    // The renderer is opened inside this condition, for Auto as well as Accelerated; only the note
    // depends on the choice. Moving the choice test to the front would stop Auto from trying a
    // renderer.
    if (!(tryRenderer && OpenRenderer()) && settings.renderer == RendererChoice::Accelerated)
        Note("no accelerated renderer: drawing in software");
    if (!renderer_)
        x11_ = X11Framebuffer::Open(window_);
    // The last path, tried when both others are closed. The destructor will not run after a throw
    // here, so the window is destroyed first.
    if (!renderer_ && !x11_ && !SDL_GetWindowSurface(window_)) {
        SDL_DestroyWindow(window_);
        SdlFailure("cannot draw into the window");
    }
    FindDisplayConnection();
}

void SdlScreen::FindDisplayConnection()
{
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the structure the caller has, so it must be
    // filled in before the call. On other systems displayFd_ stays -1 and EventsMayWait answers
    // true each time.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
        displayFd_ = ConnectionNumber(info.info.x11.display);
        x11Window_ = static_cast<unsigned long>(info.info.x11.window);
    }
}

bool SdlScreen::EventsMayWait()
{
    // Drawn through SDL, a present's reply may have brought events along.
    bool waiting = displayFd_ < 0 || ++quietPumps_ >= 8 || (!x11_ && presentedSincePump_);
    if (!waiting) {
        // A timeout of zero only looks at the connection and returns at once.
        pollfd connection{displayFd_, POLLIN, 0};
        const bool readable = poll(&connection, 1, 0) > 0;
        // With shared memory, readable data may be no more than reports of copied pushes, so the
        // framebuffer sorts them out. It is asked even when nothing is readable, because Xlib may
        // already have events queued.
        waiting = x11_ ? x11_->OtherEventsWaiting(readable) : readable;
    }
    // A true answer restarts the count: after seven quiet calls the eighth answers true without
    // polling.
    if (waiting) {
        quietPumps_ = 0;
        presentedSincePump_ = false;
    }
    return waiting;
}

SdlScreen::~SdlScreen()
{
    // The renderer and the shared buffer go before the window they draw into. Left to its member
    // destructor, x11_ would be released only after SDL_DestroyWindow.
    CloseRenderer();
    x11_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
}

void SdlScreen::Note(const std::string& line) const
{
    Tell(settings_.notes ? *settings_.notes : std::cerr, settings_.program, line);
}

bool SdlScreen::OpenRenderer()
{
    const bool softwareAccepted = settings_.softwareRendererCounts;
    // Without the accelerated flag SDL may also return its software renderer, which is what
    // softwareRendererCounts permits.
    Uint32 flags = softwareAccepted ? 0 : SDL_RENDERER_ACCELERATED;
    if (settings_.vsync)
        flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    // The flag alone does not rule out OpenGL done in software. Closing sets renderer_ to null, so
    // the test below reports failure.
    if (renderer_ && !softwareAccepted && !HardwareRenderer(renderer_))
        CloseRenderer();
    if (!renderer_)
        return false;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // At 60 Hz this gives 16,666,666 ns. An unknown rate falls back to a sixtieth of a second, and
    // a failed display index (negative) to display 0. Without vsync refreshNs_ stays 0, which
    // turns off the limit in Flush.
    if (settings_.vsync && SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshNs_ = uint64_t(1'000'000'000 / mode.refresh_rate);
    else if (settings_.vsync)
        refreshNs_ = 1'000'000'000 / 60;
    return true;
}

void SdlScreen::CloseRenderer()
{
    // The texture goes first, since destroying the renderer frees its textures and would leave
    // texture_ dangling. The pointers are cleared, so a second call does nothing.
    if (texture_)
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureW_ = textureH_ = 0;
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlScreen::DrawableSize(int& w, int& h) const
{
    // Both stay 0 if no surface can be had.
    w = h = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return;
    }
    if (x11_) {
        SDL_GetWindowSize(window_, &w, &h); // X11 windows have no scale of their own
        return;
    }
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        w = surface->w;
        h = surface->h;
    }
}

Rect SdlScreen::PictureArea() const
{
    int w = 0, h = 0;
    DrawableSize(w, h);
    // Worked out anew on each call, so it follows a resize at once. Before the first present it
    // assumes a 320 x 200 picture.
    return PictureRect(w, h, settings_.scaling, pictureW_, pictureH_);
}

Point SdlScreen::InDrawable(int windowX, int windowY) const
{
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    DrawableSize(dw, dh);
    return WindowToDrawable(windowX, windowY, ww, wh, dw, dh);
}

Point SdlScreen::PointerAt(int windowX, int windowY) const
{
    const Point p = InDrawable(windowX, windowY);
    return PointerToMouse(PictureArea(), p.x, p.y);
}

bool SdlScreen::OnPicture(int windowX, int windowY) const
{
    const Point p = InDrawable(windowX, windowY);
    return Inside(PictureArea(), p.x, p.y);
}

void SdlScreen::Present(const PictureView& picture, const std::vector<Rect>& changed)
{
    if (picture.width != pictureW_ || picture.height != pictureH_) {
        pictureW_ = picture.width;
        pictureH_ = picture.height;
        whole_ = true;
    }
    // Taken and cleared together, so one Invalidate leads to one full redraw.
    const bool whole = whole_;
    whole_ = false;
    presentedSincePump_ = true;
    if (renderer_)
        PresentRenderer(picture, changed, whole);
    else if (x11_)
        PresentX11(picture, changed, whole);
    else
        PresentSurface(picture, changed, whole);
}

void SdlScreen::PresentX11(const PictureView& picture, const std::vector<Rect>& changed, bool whole)
{
    int w = 0, h = 0;
    DrawableSize(w, h);
    // A new window size moves and rescales the whole picture, so the changed boxes alone would
    // leave old pixels behind.
    whole = whole || w != shownW_ || h != shownH_;
    const Rect rect = PictureRect(w, h, settings_.scaling, pictureW_, pictureH_);
    const Rect all{0, 0, pictureW_, pictureH_};
    black_.clear();
    // For a picture at {0, 60, 960, 600} in a 960 x 720 window, the bands are 60 rows at y = 0 and
    // at y = 660; the sides have no width and are skipped by X11Framebuffer::Push.
    if (whole) {
        // Around the picture: the bands above and below it, and the sides beside it.
        black_ = {{0, 0, w, rect.y},
                  {0, rect.y + rect.h, w, h - rect.y - rect.h},
                  {0, rect.y, rect.x, rect.h},
                  {rect.x + rect.w, rect.y, w - rect.x - rect.w, rect.h}};
        if (rect.w <= 0 || rect.h <= 0)
            black_ = {{0, 0, w, h}};
        shownW_ = w;
        shownH_ = h;
    }
    // Rectangles taller than the framebuffer holds go in bands; as many as it holds go at a time.
    const int most = X11Framebuffer::MostRows(h);
    outputs_.clear();
    // In a window 720 high a band has at most 180 rows, so an output from y = 60 with 600 rows
    // becomes bands at 60, 240, 420 and 600, the last with 60 rows.
    for (const Rect& box : whole ? std::span<const Rect>(&all, 1) : std::span<const Rect>(changed))
        if (const Rect out = scaler_.OutputOf(picture, rect, box); out.w > 0 && out.h > 0)
            for (int y = out.y; y < out.y + out.h; y += most)
                outputs_.push_back({out.x, y, out.w, std::min(most, out.y + out.h - y)});
    if (outputs_.empty() && black_.empty())
        return;
    size_t done = 0;
    // Runs once even without outputs, so that black areas alone are still pushed. Place takes at
    // least one rectangle while some remain, so done advances and the loop ends. It also waits
    // until the server has copied the previous round, whose memory is about to be overwritten.
    do {
        const size_t placed = x11_->Place(outputs_, done, h);
        // Each output is packed with its own width as the row stride; Push describes the memory to
        // the server in the same way, so the two must agree.
        for (size_t i = 0; i < placed; ++i)
            scaler_.DrawOutput(picture, rect, outputs_[done + i], x11_->Places()[i], outputs_[done + i].w);
        x11_->Push(done == 0 ? black_ : std::span<const Rect>());
        done += placed;
    } while (done < outputs_.size());
    ++presents_;
}

void SdlScreen::PresentSurface(const PictureView& picture, const std::vector<Rect>& changed, bool whole)
{
    // Asked for on each present, because SDL replaces the surface when the window is resized and
    // an old pointer would be stale.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface)
        SdlFailure("cannot draw into the window");
    whole = whole || surface->w != shownW_ || surface->h != shownH_;
    const Rect rect = PictureRect(surface->w, surface->h, settings_.scaling, pictureW_, pictureH_);
    // Both formats hold 0xRRGGBB in the low 24 bits of a 32-bit pixel, so the scaler can write
    // straight into the surface. Other formats go through canvas_.
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (direct) {
        if (SDL_MUSTLOCK(surface))
            SDL_LockSurface(surface);
        pixels = static_cast<uint32_t*>(surface->pixels);
        // SDL's pitch is in bytes, the scaler's in pixels.
        pitch = surface->pitch / 4;
    } else {
        // The width is compared as well as the pixel count, since 200 x 100 and 100 x 200 need
        // equally many pixels but different rows.
        if (whole || canvasPitch_ != surface->w || canvas_.size() != size_t(surface->w) * size_t(surface->h))
            canvas_.assign(size_t(surface->w) * size_t(surface->h), 0);
        pixels = canvas_.data();
        pitch = canvasPitch_ = surface->w;
    }
    std::vector<SDL_Rect> pushed;
    if (whole) {
        // Cleared row by row, because the pitch may be wider than the visible row.
        for (int y = 0; y < surface->h; ++y)
            std::fill_n(pixels + size_t(y) * size_t(pitch), surface->w, 0u);
        scaler_.Draw(picture, pixels, pitch, rect);
        shownW_ = surface->w;
        shownH_ = surface->h;
        pushed.push_back({0, 0, surface->w, surface->h});
    } else {
        for (const Rect& box : changed)
            Push(pushed, scaler_.Draw(picture, pixels, pitch, rect, box));
    }
    // Unlocked before the early return, so the surface is not left locked when nothing changed.
    if (direct && SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (pushed.empty())
        return;
    if (!direct) {
        // A framebuffer in another format: converted from the canvas rectangle by rectangle.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(canvas_.data(), surface->w, surface->h, 32,
                                                               surface->w * 4, SDL_PIXELFORMAT_RGB888);
        if (!from)
            SdlFailure("cannot draw into the window");
        for (SDL_Rect r : pushed) {
            // The blit writes the clipped rectangle back into its destination, so it gets a copy
            // and the list stays as it was for the update below.
            SDL_Rect to = r;
            SDL_BlitSurface(from, &r, surface, &to);
        }
        // Frees only the wrapper; the pixels belong to canvas_.
        SDL_FreeSurface(from);
    }
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, pushed.data(), int(pushed.size()));
    ++presents_;
}

void SdlScreen::PresentRenderer(const PictureView& picture, const std::vector<Rect>& changed, bool whole)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    whole = whole || w != shownW_ || h != shownH_;
    const Rect rect = PictureRect(w, h, settings_.scaling, pictureW_, pictureH_);
    // No area to draw on, so no texture of zero size is requested.
    if (rect.w <= 0 || rect.h <= 0)
        return;
    // The texture holds the scaled picture at the drawable's own pixels: the renderer only copies it.
    if (!texture_ || textureW_ != rect.w || textureH_ != rect.h) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, rect.w, rect.h);
        if (!texture_)
            SdlFailure("cannot draw into the window");
        textureW_ = rect.w;
        textureH_ = rect.h;
        canvas_.assign(size_t(rect.w) * size_t(rect.h), 0);
        canvasPitch_ = rect.w;
        // The new texture and the cleared canvas hold nothing yet, so drawing only the changed
        // boxes would leave the rest blank.
        whole = true;
    }
    // The canvas holds the picture alone, starting at 0, 0; Flush adds its place in the window.
    const Rect local{0, 0, rect.w, rect.h};
    std::vector<SDL_Rect> updated;
    if (whole) {
        scaler_.Draw(picture, canvas_.data(), canvasPitch_, local);
        Push(updated, local);
        shownW_ = w;
        shownH_ = h;
    } else {
        for (const Rect& box : changed)
            Push(updated, scaler_.Draw(picture, canvas_.data(), canvasPitch_, local, box));
    }
    // Only the changed parts are uploaded. In a canvas 960 wide, a rectangle at x = 10, y = 2
    // starts at pixel 2 * 960 + 10 = 1930, and the pitch is given as 3840 bytes.
    for (const SDL_Rect& r : updated)
        SDL_UpdateTexture(texture_, &r, canvas_.data() + size_t(r.y) * size_t(canvasPitch_) + size_t(r.x),
                          canvasPitch_ * 4);
    // With nothing new, a picture held back earlier still gets another try at being shown.
    if (updated.empty() && !pending_)
        return;
    pending_ = true;
    Flush();
}

void SdlScreen::Flush()
{
    // Comes before the test below, because pending_ is set only on the renderer path and an X11
    // screen returns there.
    if (x11_)
        x11_->Rest();
    if (!pending_ || !renderer_ || !texture_)
        return;
    // Presented at most once a display refresh: a present that waited for the display's retrace
    // would hold the emulation back.
    const uint64_t now = NowNs();
    // Nine tenths leaves room for timing jitter: at 60 Hz the limit is 14,999,999 ns, so a call 14
    // ms after the last present is held back and one after 15 ms goes through. pending_ stays true
    // on this return, so a later Flush can show the picture.
    if (refreshNs_ != 0 && lastPresentNs_ != 0 && now - lastPresentNs_ < refreshNs_ * 9 / 10)
        return;
    int w = 0, h = 0;
    // The window may have been resized since the texture was filled; the copy then stretches it to
    // the new rectangle until the next Present redraws it.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const Rect rect = PictureRect(w, h, settings_.scaling, pictureW_, pictureH_);
    const SDL_Rect to{rect.x, rect.y, rect.w, rect.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The back buffer's content is undefined after a present, so the black around the picture is
    // painted each time.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
    // The time from before the present, so any wait for the retrace inside it counts towards the
    // next interval.
    lastPresentNs_ = now;
    pending_ = false;
    ++presents_;
}

Picture SdlScreen::Shown() const
{
    Picture out;
    int w = 0, h = 0;
    DrawableSize(w, h);
    out.width = w;
    out.height = h;
    out.pixels.assign(size_t(w) * size_t(h), 0);
    // Built from the canvas, not read back from the screen, so it already includes a picture that
    // Flush is still holding back.
    if (renderer_) {
        const Rect rect = PictureRect(w, h, settings_.scaling, pictureW_, pictureH_);
        for (int y = 0; y < rect.h && y + rect.y < h; ++y)
            for (int x = 0; x < rect.w && x + rect.x < w; ++x)
                out.pixels[size_t(y + rect.y) * size_t(w) + size_t(x + rect.x)] =
                    canvas_[size_t(y) * size_t(canvasPitch_) + size_t(x)] & 0xFFFFFF;
        return out;
    }
    if (x11_)
        return x11_->Shown(w, h);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface)
        return out;
    // Works on a converted copy, so the loop can read 32-bit pixels whatever format the window
    // has. If the conversion fails, the result is all black.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!rgb)
        return out;
    SDL_LockSurface(rgb);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.pixels[size_t(y) * size_t(w) + size_t(x)] =
                static_cast<const uint32_t*>(rgb->pixels)[size_t(y) * size_t(rgb->pitch / 4) + size_t(x)] &
                0xFFFFFF;
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return out;
}

} // namespace blx
