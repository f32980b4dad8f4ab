// The browser page's host. The program runs in a Web Worker: the PC's display goes to the page's canvas
// (handed over to the worker) as it is, which the browser enlarges to 4:3; the pointer, touches and
// keys, which the page posts, become the mouse driver's and the keyboard buffer's (the Left and Right
// arrows also move the pointer, and Left Ctrl is the left button, as in the window); the speaker's
// tones go to the page, which plays them as a WebAudio square wave; emulated time runs on
// performance.now(). The program runs as one long call (built with ASYNCIFY): at each retrace and while
// the program waits, the host yields to the worker's event loop until the PC's time is due. While the
// page is paused (hidden, blurred, or the pause control) the PC stands still under the window's pause
// box; the page hears when the program waits for a typed line and when it shows the text screen.
#pragma once
#include "input/Controls.h"
#include "input/InputQueue.h"
#include "pc/Pc.h"
#include "picture/Picture.h"
#include "picture/Screen.h"
#include "session/Pacer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace blx {

class WebHost : public HostLink
{
public:
    // The same settings as the window's; the page decides its size, so both are unused.
    struct Settings
    {
        int scale = 0;
        bool fullscreen = false;
    };

    explicit WebHost(Settings settings);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    void Start(Pc& pc);
    // The program has ended in text mode: the canvas keeps showing it.
    void ShowUntilDismissed(Pc& pc);

    void Retrace(Pc& pc) override;
    void Idle(Pc& pc, uint64_t until) override;
    void ToneStarted(Pc& pc, const Tone& tone) override;
    bool ChildRunning(Pc& pc) override;
    // The intro player ("aaplay SCRIPT"), played in the canvas.
    std::optional<int> RunProgram(Pc& pc, const std::vector<std::string>& words) override;

    // The page's input, as its script passes it on.
    void PointerAt(double cssX, double cssY);
    InputQueue& Input() { return input_; }
    PointerControls& Controls() { return controls_; }
    // The mouse driver's pointer: axis 0 x, 1 y (-1 before the start).
    int Mouse(int axis) const;
    // The retraces the PC has passed (-1 before the start).
    double Frames() const;
    // Shows the boxes of `picture` that changed (the PC's, or the intro player's).
    void Show(const Picture& picture, const std::vector<Rect>& boxes);
    // The page asks for a pause; then the picture `shown` stays dimmed under the pause box until the
    // page goes on (the intro player's picture, or the PC's).
    bool PauseAsked() const;
    void HoldWhilePaused(const Picture& shown);

private:
    void KeepPace(uint64_t emulatedNs);
    // While the page is paused: the PC's picture dimmed under the pause box, no time and no input.
    void WaitWhilePaused(uint64_t emulatedNs);
    // Tells the page what the program waits for (keys alone: a typed line) and whether it shows the
    // text screen, when either changes.
    void Watch(const Pc& pc);
    // Shows what changed since the last picture (everything when `full`); nothing when nothing did.
    // Whether something did.
    bool Present(const Pc& pc, bool full = false);

    Pc* pc_ = nullptr;
    Pacer pacer_;
    InputQueue input_;
    double lastYield_ = 0;
    int stillRetraces_ = 0;      // retraces in a row that changed nothing on the picture
    ScreenPicture picture_;      // what the PC shows, kept up to date box by box
    std::vector<uint32_t> rgba_; // the picture shown, in RGBA
    PointerControls controls_;
    uint64_t keyReads_ = 0, mouseReads_ = 0; // the PC's counts at the last retrace
    int keysOnly_ = 0;                       // retraces in a row with keys read and the mouse not
    bool typing_ = false, textScreen_ = false;
};

// A key by the name the browser gives it (KeyboardEvent.key): a character, or Enter, Escape, ArrowUp...
std::optional<KeyStroke> BrowserKey(std::string_view key);

} // namespace blx
