// The DOS mouse driver behind interrupt 33h: reset (0), position and buttons (3), mickey-to-pixel
// ratio (0Fh). Its position is in the driver's own units: the reset sets the range by the video mode
// in the BIOS data area (x 0..639 in every mode; y 0..199, 0..349 in modes 0Fh and 10h, 0..479 in
// modes 11h and 12h), puts the pointer at the centre and the ratio to 8 mickeys per 8 units across
// and 16 down. The driver is loaded in the text mode, so it starts as that reset leaves it.
#pragma once
#include "pc/Regs.h"

#include <cstdint>

namespace blx {

class MouseDriver
{
public:
    // buttons = 0: no driver installed; interrupt 33h then changes no register.
    explicit MouseDriver(int buttons = 3) : buttons_(buttons) { Reset(0x03); }

    // `videoMode` is the BIOS data area's mode byte, which the reset reads.
    void Interrupt(Regs& r, uint8_t videoMode);

    // The host moves the pointer: to a place in the driver's units, kept in its range (as function
    // 4 does), or by a motion of the mouse in mickeys, which the ratio turns into units.
    void SetPosition(int x, int y);
    void Move(int mickeysX, int mickeysY);
    // Buttons held: bit 0 left, bit 1 right, bit 2 middle.
    void SetButtons(uint16_t bits) { pressed_ = bits; }

    bool Installed() const { return buttons_ > 0; }
    int X() const { return x_; }
    int Y() const { return y_; }
    int MaxX() const { return maxX_; }
    int MaxY() const { return maxY_; }
    uint16_t Buttons() const { return pressed_; }
    int MickeysX() const { return mickeysX_; }
    int MickeysY() const { return mickeysY_; }
    int ResetCount() const { return resets_; }

private:
    void Reset(uint8_t videoMode);

    int buttons_;
    int x_ = 0, y_ = 0;
    int maxX_ = 0, maxY_ = 0;
    uint16_t pressed_ = 0;
    int mickeysX_ = 0, mickeysY_ = 0; // mickeys per 8 units
    int restX_ = 0, restY_ = 0;       // mickeys x 8 not yet turned into a whole unit
    int resets_ = 0;
};

} // namespace blx
