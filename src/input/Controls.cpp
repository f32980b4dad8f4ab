/*
 * Adds the stick's speed to that of the held directions and turns the sum into whole-unit pointer
 * moves. The setters only record state; time advances by one frame with each Step call.
 */
#include "input/Controls.h"

#include <algorithm>
#include <cmath>

namespace blx {

void PointerControls::Release()
{
    stickX_ = stickY_ = 0;
    padLeft_ = padRight_ = padUp_ = padDown_ = keyLeft_ = keyRight_ = keyUp_ = keyDown_ = false;
    heldX_ = heldY_ = 0;
    restX_ = restY_ = 0;
}

double PointerControls::Axis(int value) const
{
    const double v = std::clamp(value / 32767.0, -1.0, 1.0);
    // With a 15 % dead zone, a deflection of 0.575 gives past = 0.5, and so 480 * 0.25 = 120 units
    // a second.
    const double past = (std::abs(v) - deadZone_) / (1 - deadZone_);
    if (past <= 0)
        return 0;
    return std::copysign(StickSpeed * past * past, v);
}

bool PointerControls::Active() const
{
    return Axis(stickX_) != 0 || Axis(stickY_) != 0 || padLeft_ || padRight_ || padUp_ || padDown_ ||
           keyLeft_ || keyRight_ || keyUp_ || keyDown_;
}

bool PointerControls::Step(int& x, int& y, int left, int right)
{
    const auto held = [](int& frames, int direction) {
        if (direction == 0) {
            frames = 0;
            return 0.0;
        }
        // The first frame counts as 0 seconds and runs at 60; after 0.3 seconds the speed is 230.
        const double seconds = frames++ * FrameSeconds;
        return direction * std::min(HeldTop, HeldStart + (HeldTop - HeldStart) * seconds / HeldSeconds);
    };
    // Opposite directions cancel and restart the ramp; pad and key together count once.
    const int dirX = int(padRight_ || keyRight_) - int(padLeft_ || keyLeft_);
    const int dirY = int(padDown_ || keyDown_) - int(padUp_ || keyUp_);
    const double vx = Axis(stickX_) + held(heldX_, dirX);
    const double vy = Axis(stickY_) + held(heldY_, dirY);
    if (vx == 0 && vy == 0) {
        restX_ = restY_ = 0;
        return false;
    }
    restX_ += vx * FrameSeconds;
    restY_ += vy * FrameSeconds;
    // At 60 units a second a frame is worth 0.86, so the first moves nothing and the carried
    // fraction completes a unit in the second.
    const int dx = int(std::trunc(restX_)), dy = int(std::trunc(restY_));
    restX_ -= dx;
    restY_ -= dy;
    const int nx = std::clamp(x + dx, left, right), ny = std::clamp(y + dy, 0, 199);
    const bool moved = nx != x || ny != y;
    x = nx;
    y = ny;
    return moved;
}

} // namespace blx
