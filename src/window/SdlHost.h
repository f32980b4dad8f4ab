// The window: the PC's display in a resizable window (Alt+Enter for desktop fullscreen), scaled as
// chosen, the pointer and buttons as the mouse driver's, keys into the keyboard buffer, the speaker's
// tones as a square wave, and emulated time on the wall clock. A poll that finds nothing sleeps until
// the next thing can happen; at each retrace only the boxes of the picture that changed are scaled
// and pushed. Closing the window switches the PC off at once.
#pragma once
#include "pc/Pc.h"
#include "picture/Image.h"
#include "picture/SdlScreen.h"
#include "window/Player.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace blx {

class SdlHost : public HostLink
{
public:
    using Settings = ScreenSettings;

    // Opens the window and the sound device (one line when there is none); throws NoDisplay, or
    // std::runtime_error with SDL's message when it cannot. `player`: the window's conveniences (pause,
    // gamepad, keyboard paddle, volume, screenshots, recording and replay).
    explicit SdlHost(Settings settings, PlayerOptions player = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Ties the wall clock to the PC's time, and starts a recording or replay. The PC outlives the host.
    void Start(Pc& pc);
    // True while the window's pause holds the PC.
    bool Paused() const;
    bool Muted() const;
    // The program has ended in text mode: the window keeps showing it until a key, a click or closing.
    void ShowUntilDismissed(Pc& pc);

    void Retrace(Pc& pc) override;
    void Idle(Pc& pc, uint64_t until) override;
    void ToneStarted(Pc& pc, const Tone& tone) override;
    std::vector<std::string> ChildEnvironment() override;
    bool ChildRunning(Pc& pc) override;

    // Draws over the picture (320 x 200 or the text screen's 640 x 400, 0xRRGGBB) before it is shown,
    // while set; an empty function shows the picture as it is. Each change redraws the whole picture.
    using Overlay = std::function<void(Picture& picture)>;
    void SetOverlay(Overlay overlay);
    // The picture as the PC shows it now, without the overlay (for a screenshot).
    const Picture& CurrentPicture() const;
    // The window's presenter: its pointer mapping, its drawable, how many presents so far.
    const SdlScreen& Screen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace blx
