// The pointer without a mouse: a gamepad's left stick and d-pad, and the arrow keys, move it in
// mouse-driver units, one display frame at a time, within the range the screen uses. The stick's speed grows
// with the square of its deflection past the dead zone (fine near the centre, fast at the edge); a d-pad
// direction or an arrow key held accelerates from a slow start.
#pragma once
#include <cstdint>

namespace blx {

class PointerControls
{
public:
    static constexpr double FrameSeconds = 1 / 70.086;
    static constexpr double StickSpeed = 480;  // units a second at full deflection
    static constexpr double HeldStart = 60;    // units a second when a key or d-pad is pressed
    static constexpr double HeldTop = 400;     // reached after
    static constexpr double HeldSeconds = 0.6; // of holding

    explicit PointerControls(int deadZonePercent = 15) : deadZone_(deadZonePercent / 100.0) {}

    // A stick axis, -32768..32767.
    void StickX(int value) { stickX_ = value; }
    void StickY(int value) { stickY_ = value; }
    // Held directions: -1, 0 or 1 on each axis, from the d-pad and from the arrow keys.
    void PadLeft(bool down) { padLeft_ = down; }
    void PadRight(bool down) { padRight_ = down; }
    void PadUp(bool down) { padUp_ = down; }
    void PadDown(bool down) { padDown_ = down; }
    void KeyLeft(bool down) { keyLeft_ = down; }
    void KeyRight(bool down) { keyRight_ = down; }
    void KeyUp(bool down) { keyUp_ = down; }
    void KeyDown(bool down) { keyDown_ = down; }
    // Everything let go (the window lost focus).
    void Release();

    // True while anything would move the pointer.
    bool Active() const;
    // Moves (x, y) by one frame's motion and clamps it to left..right, 0..199 (the screen's range: play
    // keeps its paddle in 21..161, so a pointer beyond it would have to come back before the paddle
    // moved); true when it changed.
    bool Step(int& x, int& y, int left = 0, int right = 319);

private:
    double Axis(int value) const;

    double deadZone_;
    int stickX_ = 0, stickY_ = 0;
    bool padLeft_ = false, padRight_ = false, padUp_ = false, padDown_ = false;
    bool keyLeft_ = false, keyRight_ = false, keyUp_ = false, keyDown_ = false;
    int heldX_ = 0, heldY_ = 0;    // frames a direction has been held
    double restX_ = 0, restY_ = 0; // the fraction of a unit not yet moved
};

} // namespace blx
