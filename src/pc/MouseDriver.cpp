#include "pc/MouseDriver.h"

#include <algorithm>

namespace blx {
namespace {

// The last row of the driver's range in a video mode.
int LastRow(uint8_t videoMode)
{
    switch (videoMode & 0x7F) {
    case 0x0F:
    case 0x10:
        return 349;
    case 0x11:
    case 0x12:
        return 479;
    default:
        return 199;
    }
}

// Units moved by mickeys at `ratio` mickeys per 8 units; what is left over stays in `rest`.
int Units(int mickeys, int ratio, int& rest)
{
    rest += mickeys * 8;
    const int units = rest / ratio;
    rest -= units * ratio;
    return units;
}

} // namespace

void MouseDriver::Reset(uint8_t videoMode)
{
    maxX_ = 639;
    maxY_ = LastRow(videoMode);
    x_ = (maxX_ + 1) / 2;
    y_ = (maxY_ + 1) / 2;
    mickeysX_ = 8;
    mickeysY_ = 16;
    restX_ = restY_ = 0;
}

void MouseDriver::Interrupt(Regs& r, uint8_t videoMode)
{
    if (buttons_ <= 0)
        return; // nothing answers: the registers come back as they went in
    switch (r.ax) {
    case 0x0000: // reset: installed flag and button count
        r.ax = 0xFFFF;
        r.bx = uint16_t(buttons_);
        Reset(videoMode);
        ++resets_;
        break;
    case 0x0003: // position and buttons
        r.bx = pressed_ & 7;
        r.cx = uint16_t(x_);
        r.dx = uint16_t(y_);
        break;
    case 0x000F: // mickeys per 8 units; the driver keeps its ratio when asked for none
        if (r.cx > 0 && r.cx < 0x8000)
            mickeysX_ = r.cx;
        if (r.dx > 0 && r.dx < 0x8000)
            mickeysY_ = r.dx;
        restX_ = restY_ = 0;
        break;
    default:
        break;
    }
}

void MouseDriver::SetPosition(int x, int y)
{
    x_ = std::clamp(x, 0, maxX_);
    y_ = std::clamp(y, 0, maxY_);
    restX_ = restY_ = 0;
}

void MouseDriver::Move(int mickeysX, int mickeysY)
{
    x_ = std::clamp(x_ + Units(mickeysX, mickeysX_, restX_), 0, maxX_);
    y_ = std::clamp(y_ + Units(mickeysY, mickeysY_, restY_), 0, maxY_);
}

} // namespace blx
