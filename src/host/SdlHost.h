// The window: the PC's display at 4:3 in a resizable window (Alt+Enter for desktop fullscreen), the
// pointer and buttons as the mouse driver's, keys into the keyboard buffer, the speaker's tones as a
// square wave, and emulated time on the wall clock. A poll that finds nothing sleeps until the next
// thing can happen, and the picture is only redrawn when it changed. Closing the window switches the
// PC off at once.
#pragma once
#include "host/Player.h"
#include "pc/Pc.h"

#include <memory>
#include <string>
#include <vector>

namespace blx {

class SdlHost : public HostLink
{
public:
    struct Settings
    {
        int scale = 0; // window of scale x (320 x 240); 0 = as large as fits the desktop
        bool fullscreen = false;
        PlayerOptions player; // pause, gamepad, keyboard paddle, volume, screenshots, recording
    };

    // Opens the window; throws std::runtime_error with SDL's message when it cannot.
    explicit SdlHost(Settings settings);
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace blx
