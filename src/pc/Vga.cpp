#include "pc/Vga.h"

#include "pc/Pc.h"

#include <cmath>

namespace blx {

void Vga::DacWriteData(uint8_t value)
{
    pending_[writeComponent_] = value & 0x3F; // the DAC keeps the low six bits
    if (++writeComponent_ == 3) {
        dac_[writeIndex_] = pending_;
        ++dacChanges_;
        ++writeIndex_; // the index moves on after blue, wrapping at 255
        writeComponent_ = 0;
    }
    reading_ = false;
    ++dacWrites_;
}

uint8_t Vga::DacReadData()
{
    const uint8_t value = dac_[readIndex_][readComponent_];
    if (++readComponent_ == 3) {
        ++readIndex_;
        readComponent_ = 0;
    }
    return value;
}

void Vga::LoadDefaultDac(uint8_t mode)
{
    // The sixteen colours of the text attributes.
    static constexpr Rgb Ega[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    ++dacChanges_;
    dac_.fill({0, 0, 0});
    for (int i = 0; i < 16; ++i)
        dac_[i] = Ega[i];
    if (mode != 0x13)
        return;
    // The 256-colour mode adds a grey ramp and nine rings of 24 hues (three brightnesses, three
    // saturations), then eight blacks.
    static constexpr uint8_t Grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i)
        dac_[16 + i] = {Grey[i], Grey[i], Grey[i]};
    static constexpr double High[3] = {63, 28, 16};
    static constexpr double Sat[3] = {0, 0.5, 0.72};
    int n = 32;
    for (int b = 0; b < 3; ++b)
        for (int s = 0; s < 3; ++s)
            for (int h = 0; h < 24; ++h) {
                Rgb c{};
                for (int ch = 0; ch < 3; ++ch) {
                    // A hue wheel: each channel is full for a third of the turn and ramps between.
                    const double pos = std::fmod(h - ch * 8 + 24.0, 24.0);
                    double level = pos < 4    ? 1
                                   : pos < 8  ? (8 - pos) / 4
                                   : pos < 16 ? 0
                                   : pos < 20 ? (pos - 16) / 4
                                              : 1;
                    level = Sat[s] + (1 - Sat[s]) * level;
                    c[ch] = uint8_t(std::lround(level * High[b]));
                }
                dac_[n++] = c;
            }
}

void Vga::SetMode(Pc& pc, uint8_t mode)
{
    const bool keepMemory = mode & 0x80;
    mode &= 0x7F;
    pc.Poke(0x0040, 0x0049, mode);
    LoadDefaultDac(mode);
    if (mode == 0x13) {
        if (!keepMemory)
            pc.FillBlock(0xA000, 0, 0x10000, 0);
    } else {
        if (!keepMemory)
            pc.Text().Clear();
        pc.Text().MoveCursor(0, 0);
    }
}

void Vga::Int10(Pc& pc, Regs& r)
{
    switch (r.ah()) {
    case 0x00: // set video mode
        SetMode(pc, r.al());
        return;
    case 0x02: // set cursor position
        pc.Text().MoveCursor(r.dx >> 8, r.dx & 0xFF);
        return;
    case 0x03: // get cursor position
        r.dx = uint16_t(pc.Text().Row() << 8 | pc.Text().Column());
        return;
    case 0x0E: // teletype output
        pc.Text().Write(std::string(1, char(r.al())));
        return;
    case 0x0F: // get video mode: AL mode, AH columns, BH page
        r.setAl(pc.VideoMode());
        r.setAh(pc.VideoMode() == 0x13 ? 40 : 80);
        r.setBh(0);
        return;
    default:
        card_->Int10(pc, r);
    }
}

} // namespace blx
