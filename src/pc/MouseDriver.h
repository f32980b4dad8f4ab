// The DOS mouse driver behind interrupt 33h: reset (0), position and buttons (3), mickey ratio (0Fh).
// Its coordinates are those of the 320 x 200 picture, x 0..319 and y 0..199.
#pragma once
#include "pc/Regs.h"

#include <cstdint>

namespace blx {

class MouseDriver
{
public:
    // buttons = 0: no driver installed; interrupt 33h then changes no register.
    explicit MouseDriver(int buttons = 3) : buttons_(buttons) {}

    void Interrupt(Regs& r);

    // The host moves the pointer and presses buttons (bits: 1 left, 2 right, 4 middle).
    void SetPosition(int x, int y);
    void SetButtons(uint16_t bits) { pressed_ = bits; }

    bool Installed() const { return buttons_ > 0; }
    int X() const { return x_; }
    int Y() const { return y_; }
    uint16_t Buttons() const { return pressed_; }
    int MickeysX() const { return mickeysX_; }
    int MickeysY() const { return mickeysY_; }
    int ResetCount() const { return resets_; }

private:
    int buttons_;
    int x_ = 160, y_ = 100;
    uint16_t pressed_ = 0;
    int mickeysX_ = 8, mickeysY_ = 16;
    int resets_ = 0;
};

} // namespace blx
