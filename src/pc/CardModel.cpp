#include "pc/CardModel.h"

#include "pc/Pc.h"

#include <algorithm>
#include <stdexcept>

namespace blx {

VideoCard::VideoCard(std::string name, int kb) : name_(std::move(name)), kb_(kb)
{
    // The standard VGA registers: sequencer 00h..04h, graphics controller 00h..08h, CRT controller
    // 00h..18h, attribute controller 00h..14h.
    for (int i = 0; i <= 0x04; ++i)
        Define(CardBank::Sequencer, uint8_t(i), 0);
    for (int i = 0; i <= 0x08; ++i)
        Define(CardBank::Graphics, uint8_t(i), 0);
    for (int i = 0; i <= 0x18; ++i)
        Define(CardBank::Crtc, uint8_t(i), 0);
    for (int i = 0; i <= 0x14; ++i)
        Define(CardBank::Attribute, uint8_t(i), 0);
    // GR06h as the 80 x 25 text mode leaves it: memory map B800h, odd/even chained, alphanumeric.
    Set(CardBank::Graphics, 0x06, 0x0E);
}

void VideoCard::Define(CardBank bank, uint8_t index, uint8_t value, uint8_t writable)
{
    Cell(bank, index) = {true, value, writable};
    if (bank == CardBank::Extended)
        extended_ = true;
}

void VideoCard::DefinePort(uint16_t port, uint8_t value, uint8_t writable)
{
    ports_[port] = {true, value, writable};
}

void VideoCard::RomBytes(uint16_t offset, std::string_view bytes)
{
    // The character shapes and the VESA mode list have their own places in the ROM.
    const uint32_t begin = offset, end = offset + uint32_t(bytes.size());
    const auto overlaps = [&](uint32_t from, uint32_t to) { return begin < to && from < end; };
    if (end > 0x8000 || overlaps(Pc::RomFontAddress - 0xC0000, Pc::RomFontAddress - 0xC0000 + 0x800) ||
        overlaps(0x7F00, 0x8000))
        throw std::logic_error("ROM mark out of place in " + name_);
    rom_.emplace_back(offset, std::string(bytes));
}

void VideoCard::FillRom(std::span<uint8_t, 0x8000> rom) const
{
    for (const auto& [offset, bytes] : rom_)
        std::copy(bytes.begin(), bytes.end(), rom.begin() + offset);
    if (vesa_) {
        // The VESA BIOS's list of modes, at C000:7F00.
        static constexpr uint16_t Modes[] = {0x100, 0x101, 0x103, 0x105, 0x107, 0xFFFF};
        for (size_t i = 0; i < std::size(Modes); ++i)
            rom[VesaModeList + 2 * i] = uint8_t(Modes[i]),
                                   rom[VesaModeList + 2 * i + 1] = uint8_t(Modes[i] >> 8);
    }
}

uint8_t VideoCard::Read(CardBank bank, uint8_t index) const
{
    const Register& reg = Cell(bank, index);
    return reg.present ? reg.value : 0xFF;
}

void VideoCard::Write(CardBank bank, uint8_t index, uint8_t value)
{
    Register& reg = Cell(bank, index);
    if (!reg.present)
        return;
    const uint8_t mask = Writable(bank, index);
    reg.value = uint8_t((reg.value & ~mask) | (value & mask));
}

VideoCard::Register* VideoCard::Port(uint16_t port)
{
    const auto it = ports_.find(port);
    return it == ports_.end() ? nullptr : &it->second;
}

void VideoCard::WritePort(uint16_t port, uint8_t value)
{
    if (Register* reg = Port(port))
        reg->value = uint8_t((reg->value & ~reg->writable) | (value & reg->writable));
}

uint8_t VideoCard::In(uint16_t port)
{
    ++accesses_;
    const auto bank = [&](CardBank b) { return Read(b, index_[size_t(b)]); };
    switch (port) {
    case 0x3C4: // sequencer index
        return index_[size_t(CardBank::Sequencer)];
    case 0x3C5: // sequencer data
        return bank(CardBank::Sequencer);
    case 0x3CE: // graphics controller index
        return index_[size_t(CardBank::Graphics)];
    case 0x3CF: // graphics controller data
        return bank(CardBank::Graphics);
    case 0x3D4: // CRT controller index
        return index_[size_t(CardBank::Crtc)];
    case 0x3D5: // CRT controller data
        return bank(CardBank::Crtc);
    case 0x3C0: // attribute controller index
        return index_[size_t(CardBank::Attribute)];
    case 0x3C1: // attribute controller data: index bits 0..4 select, bit 5 keeps the display on
        return Read(CardBank::Attribute, index_[size_t(CardBank::Attribute)] & 0x1F);
    case 0x3DE: // extended index, on cards that decode it
        return extended_ ? index_[size_t(CardBank::Extended)] : 0xFF;
    case 0x3DF:
        return extended_ ? bank(CardBank::Extended) : 0xFF;
    default:
        if (const Register* reg = Port(port))
            return reg->value;
        return 0xFF; // nothing decodes the port
    }
}

void VideoCard::Out(uint16_t port, uint8_t value)
{
    ++accesses_;
    const auto bank = [&](CardBank b) { Write(b, index_[size_t(b)], value); };
    switch (port) {
    case 0x3C4:
        index_[size_t(CardBank::Sequencer)] = value;
        break;
    case 0x3C5:
        bank(CardBank::Sequencer);
        break;
    case 0x3CE:
        index_[size_t(CardBank::Graphics)] = value;
        break;
    case 0x3CF:
        bank(CardBank::Graphics);
        break;
    case 0x3D4:
        index_[size_t(CardBank::Crtc)] = value;
        break;
    case 0x3D5:
        bank(CardBank::Crtc);
        break;
    case 0x3C0:
        // One port for index and data, told apart by the flip-flop.
        if (!attributeData_)
            index_[size_t(CardBank::Attribute)] = value;
        else
            Write(CardBank::Attribute, index_[size_t(CardBank::Attribute)] & 0x1F, value);
        attributeData_ = !attributeData_;
        break;
    case 0x3DE:
        if (extended_)
            index_[size_t(CardBank::Extended)] = value;
        break;
    case 0x3DF:
        if (extended_)
            bank(CardBank::Extended);
        break;
    default:
        WritePort(port, value);
        break;
    }
}

bool VideoCard::Int10(Pc& pc, Regs& r)
{
    ++accesses_;
    if (vesa_ && r.ah() == 0x4F)
        return VesaBios(pc, r);
    return Bios(pc, r);
}

namespace {

// Video memory a 256-colour VESA mode needs; 0 for a mode the BIOS does not know.
int VesaModeKb(uint16_t mode)
{
    switch (mode & 0x1FF) {
    case 0x100:
        return 256; // 640 x 400
    case 0x101:
        return 512; // 640 x 480
    case 0x103:
        return 512; // 800 x 600
    case 0x105:
        return 1024; // 1024 x 768
    case 0x107:
        return 2048; // 1280 x 1024
    default:
        return 0;
    }
}

} // namespace

// VESA BIOS extension: 4F00h controller information, 4F01h mode information; the 256-colour modes
// 100h..107h are supported as far as the card's memory holds them.
bool VideoCard::VesaBios(Pc& pc, Regs& r)
{
    // Both functions fill the caller's 256-byte buffer at ES:DI.
    std::array<uint8_t, 256> buffer{};
    switch (r.al()) {
    case 0x00: {
        std::copy_n("VESA", 4, buffer.begin());
        buffer[4] = 0x02, buffer[5] = 0x01;                                          // version 1.2
        buffer[14] = uint8_t(VesaModeList), buffer[15] = uint8_t(VesaModeList >> 8); // the mode list,
        buffer[16] = 0x00, buffer[17] = 0xC0;                                        // in the ROM
        buffer[18] = uint8_t((kb_ / 64) & 0xFF), buffer[19] = uint8_t((kb_ / 64) >> 8);
        pc.WriteBlock(r.es, r.di, buffer);
        r.ax = 0x004F;
        return true;
    }
    case 0x01: {
        const int needKb = VesaModeKb(r.cx);
        const bool supported = needKb > 0 && needKb <= kb_;
        buffer[0] = supported ? 0x1B : 0x1A; // bit 0: the mode is supported by this card
        pc.WriteBlock(r.es, r.di, buffer);
        r.ax = needKb > 0 ? 0x004F : 0x014F;
        return true;
    }
    default:
        r.ax = 0x014F;
        return true;
    }
}

} // namespace blx
