// Pausing the window: the PC stops while the window has no input focus (or is minimised), or after
// the pause key; a click or key in the focused window, which the game never sees, goes on. While
// paused the window shows the picture dimmed, with a box saying so; it is drawn over the host's copy
// of the picture, never into video memory.
#pragma once
#include "picture/Picture.h"

namespace blx {

class PauseState
{
public:
    explicit PauseState(bool onFocusLoss) : onFocusLoss_(onFocusLoss) {}

    void FocusLost()
    {
        focused_ = false;
        if (onFocusLoss_)
            paused_ = true;
    }
    void FocusGained() { focused_ = true; }
    // The pause key: pauses, or goes on.
    void Toggle() { paused_ = !paused_; }
    // A click or a key: true when it ended the pause, and is not for the game.
    bool Wake()
    {
        if (!paused_ || !focused_)
            return paused_;
        paused_ = false;
        return true;
    }
    bool Paused() const { return paused_; }

private:
    bool onFocusLoss_;
    bool focused_ = true, paused_ = false;
};

// The picture dimmed, with "PAUSED" and how to go on in a box at its centre.
void DrawPauseOverlay(Picture& picture);

} // namespace blx
