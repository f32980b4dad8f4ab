#include "pc/MouseDriver.h"

#include <algorithm>

namespace blx {

void MouseDriver::Interrupt(Regs& r)
{
    if (buttons_ <= 0)
        return; // nothing answers: the registers come back as they went in
    switch (r.ax) {
    case 0x0000: // reset: installed flag and button count; pointer centred
        r.ax = 0xFFFF;
        r.bx = uint16_t(buttons_);
        x_ = 160;
        y_ = 100;
        mickeysX_ = 8;
        mickeysY_ = 16;
        ++resets_;
        break;
    case 0x0003: // position and buttons
        r.bx = pressed_ & 7;
        r.cx = uint16_t(x_);
        r.dx = uint16_t(y_);
        break;
    case 0x000F: // mickeys per 8 pixels
        mickeysX_ = r.cx;
        mickeysY_ = r.dx;
        break;
    default:
        break;
    }
}

void MouseDriver::SetPosition(int x, int y)
{
    x_ = std::clamp(x, 0, 319);
    y_ = std::clamp(y, 0, 199);
}

} // namespace blx
