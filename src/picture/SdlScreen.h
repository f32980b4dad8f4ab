// The picture's way into a window: SDL's video started once per program, the window (our own, or one
// handed over by its id), and a presenter that scales only the changed boxes of the picture and pushes
// only their rectangles. Two paths: an SDL renderer with a streaming texture, presented with vsync, or
// the window's own framebuffer where no hardware renderer exists (on X11 our own, in memory shared
// with the server; elsewhere SDL's window surface). All show the same pixels. The game's window and the
// intro player share it.
#pragma once
#include "picture/Image.h"
#include "picture/Layout.h"
#include "picture/Scaler.h"
#include "picture/X11Framebuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace blx {

// No display to open a window on.
struct NoDisplay : std::runtime_error
{
    NoDisplay() : std::runtime_error("no display: use --headless") {}
};

enum class RendererChoice
{
    Auto,       // a hardware renderer where there is one, else the framebuffer
    Software,   // the window's framebuffer
    Accelerated // a hardware renderer; where there is none, the framebuffer and one line saying so
};

struct ScreenSettings
{
    int scale = 0; // window of scale x (320 x 240); 0 = as large as fits the desktop
    bool fullscreen = false;
    Scaling scaling = Scaling::Sharp;
    RendererChoice renderer = RendererChoice::Auto;
    bool vsync = true;
    std::ostream* notes = nullptr;       // where the one line of a fallback goes (standard error when null)
    std::string program = "blx";         // the program's name, first on each such line
    bool softwareRendererCounts = false; // tests: SDL's own software renderer stands in for hardware
};

// Whether the machine has a device that renders (a DRM render node under `dev`/dri, or NVIDIA's
// driver): without one no renderer is accelerated, and none is tried. A display-only device
// (simpledrm's card0) does not count.
bool RenderingDevicePresent(const std::filesystem::path& dev = "/dev");

// Standard error sent to nowhere while it lives: the libraries under SDL (audio, Wayland) print their
// own lines about a missing device, which SDL's error message says better.
class QuietErrors
{
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    int saved_ = -1;
};

// SDL's video and events, started once; on X11 the window's framebuffer is drawn straight into, with
// no graphics library loaded just to show a small picture. Throws NoDisplay, or std::runtime_error
// with SDL's message.
class SdlVideo
{
public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

class SdlScreen
{
public:
    // Opens a window of our own ("BLX"), or draws into the window with the native id `foreign`
    // (through its framebuffer) when that is not 0 and can be drawn into.
    explicit SdlScreen(const ScreenSettings& settings, unsigned long foreign = 0);
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // Shows `picture`, which differs from the picture last presented only in the boxes `changed` (in
    // its pixels). A new picture size, a new window size or Invalidate() redraw it whole. An overlay
    // or any other change is presented by passing the picture's whole box.
    void Present(const PictureView& picture, const std::vector<Rect>& changed);
    // The next present redraws the whole window (it was exposed, resized or drawn over).
    void Invalidate() { whole_ = true; }
    // True when a present is due but was held back to the display's rate; Flush presents it. Called at
    // each retrace with nothing new to present.
    bool Pending() const { return pending_; }
    void Flush();

    // A pointer position of a window event (logical units) as mouse coordinates, and whether it lies
    // on the picture.
    Point PointerAt(int windowX, int windowY) const;
    bool OnPicture(int windowX, int windowY) const;
    // The picture's rectangle in drawable pixels.
    Rect PictureArea() const;

    // Whether the display server may have events waiting. Asking SDL costs several system calls even
    // when there are none, so on X11 the connection is looked at first: true when it has something
    // to read or Xlib has events queued (the framebuffer's reports of copied pushes aside), after a
    // present drawn through SDL (its reply may have brought events along), and at every eighth call.
    bool EventsMayWait();

    SDL_Window* Window() const { return window_; }
    // The window's X11 id; 0 when it is not an X11 window.
    unsigned long X11Window() const { return x11Window_; }
    // The X11 framebuffer the window is drawn through; null when it is drawn another way.
    X11Framebuffer* Framebuffer() const { return x11_.get(); }
    bool Accelerated() const { return renderer_ != nullptr; }
    Scaling ScalingChoice() const { return settings_.scaling; }
    // Presents so far, and the size of the drawable.
    uint64_t Presents() const { return presents_; }
    void DrawableSize(int& w, int& h) const;
    // What the window shows now (the framebuffer path: its pixels; the renderer path: the picture
    // area's pixels, black around), 0xRRGGBB: for comparing the paths and the choices.
    Picture Shown() const;

private:
    bool OpenRenderer();
    void CloseRenderer();
    void PresentSurface(const PictureView& picture, const std::vector<Rect>& changed, bool whole);
    void PresentX11(const PictureView& picture, const std::vector<Rect>& changed, bool whole);
    void PresentRenderer(const PictureView& picture, const std::vector<Rect>& changed, bool whole);
    void Note(const std::string& line) const;
    // A window position (logical units) in drawable pixels.
    Point InDrawable(int windowX, int windowY) const;
    void FindDisplayConnection();

    ScreenSettings settings_;
    SDL_Window* window_ = nullptr;
    bool ownWindow_ = true;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<X11Framebuffer> x11_;
    int displayFd_ = -1;          // the X11 connection, or -1
    unsigned long x11Window_ = 0; // and the window's id there
    bool presentedSincePump_ = true;
    int quietPumps_ = 0; // calls since the display server was last asked for events
    int textureW_ = 0, textureH_ = 0;
    std::vector<uint32_t> canvas_; // the renderer path's scaled picture, or a framebuffer not in 0xRRGGBB
    int canvasPitch_ = 0;
    Scaler scaler_;
    bool whole_ = true, pending_ = false;
    int shownW_ = 0, shownH_ = 0, pictureW_ = 320, pictureH_ = 200;
    uint64_t presents_ = 0, lastPresentNs_ = 0, refreshNs_ = 0;
    std::vector<Rect> pendingOut_;
    std::vector<Rect> outputs_, black_; // a shared-memory present's rectangles, kept from one to the next
};

} // namespace blx
