#include "pc/Pc.h"

#include "pc/Fatal.h"
#include "pc/RomFont.h"

#include <cmath>
#include <cstring>

namespace blx {

Pc::Pc(MachineConfig config)
    : config_(std::move(config)), memory_(0x100000, 0), mouse_(config_.mouseButtons),
      text_(&memory_[0xB8000]), cpu_(config_.cpuClass)
{
    auto card = MakeVideoCard(config_.svga, config_.videoKb);
    if (!card)
        throw Fatal("Unknown video card: " + config_.svga);
    vga_ = std::make_unique<Vga>(std::move(card));
    dos_ = std::make_unique<Dos>(config_.dataDir, config_.saveDir);
    for (const auto& file : config_.extraFiles)
        dos_->AddFile(file);

    // The video BIOS ROM: its signature, 32 KB long, the character shapes, then the card's own marks.
    uint8_t* rom = &memory_[0xC0000];
    rom[0] = 0x55, rom[1] = 0xAA, rom[2] = 64;
    std::memcpy(&memory_[RomFontAddress], RomFont8x8.data(), sizeof RomFont8x8);
    vga_->Card().FillRom(rom);

    // Power-on: the 80 x 25 text mode, as DOS leaves it.
    vga_->SetMode(*this, 0x03);
}

Pc::~Pc() = default;

uint8_t Pc::Peek(uint16_t seg, uint16_t off)
{
    uint32_t address = (uint32_t(seg) * 16 + off) & 0xFFFFF;
    if (address >= 0xA0000 && address < 0xC0000)
        address = vga_->Card().CpuAddress(address); // the card decodes video memory
    return memory_[address & 0xFFFFF];
}

void Pc::Poke(uint16_t seg, uint16_t off, uint8_t value)
{
    uint32_t address = (uint32_t(seg) * 16 + off) & 0xFFFFF;
    if (address >= 0xC0000 && address < 0xC8000)
        return; // the ROM ignores writes
    if (address >= 0xA0000 && address < 0xC0000)
        address = vga_->Card().CpuAddress(address); // the card decodes video memory
    memory_[address & 0xFFFFF] = value;
}

uint16_t Pc::PeekWord(uint16_t seg, uint16_t off)
{
    return uint16_t(Peek(seg, off) | Peek(seg, uint16_t(off + 1)) << 8);
}

void Pc::PokeWord(uint16_t seg, uint16_t off, uint16_t value)
{
    Poke(seg, off, uint8_t(value));
    Poke(seg, uint16_t(off + 1), uint8_t(value >> 8));
}

bool Pc::InRetraceAt(uint64_t t) const
{
    return t >= FrameNs && t % FrameNs < RetraceNs;
}

uint64_t Pc::NextStatusChange() const
{
    const uint64_t frameStart = now_ - now_ % FrameNs;
    if (InRetrace())
        return frameStart + RetraceNs;
    return nextRetrace_;
}

void Pc::AdvanceTo(uint64_t t)
{
    while (nextRetrace_ <= t) {
        now_ = nextRetrace_;
        nextRetrace_ += FrameNs;
        ++frames_;
        if (host_)
            host_->Retrace(*this);
    }
    if (t > now_)
        now_ = t;
}

void Pc::PollFoundNothing(Poll what, uint64_t nextChange)
{
    idleUntil_ = std::min(idleUntil_, nextChange);
    if ((idlePolls_ & int(what)) == 0) {
        idlePolls_ |= int(what);
        return;
    }
    const uint64_t until = idleUntil_;
    idlePolls_ = 0;
    idleUntil_ = UINT64_MAX;
    if (host_)
        host_->Idle(*this, until);
    else
        AdvanceTo(until);
}

uint8_t Pc::In(uint16_t port)
{
    Spend(cost::Port);
    switch (port) {
    case 0x3DA: {
        // Input status 1: bit 3 vertical retrace, bit 0 display disabled. A read resets the
        // attribute controller's flip-flop.
        vga_->attributeFlipFlop = false;
        const uint8_t status = InRetrace() ? 0x09 : 0x00;
        if (status == lastStatus_)
            PollFoundNothing(Poll::Status, NextStatusChange());
        else
            Activity();
        lastStatus_ = status;
        return status;
    }
    case 0x3C7:
        Activity();
        return vga_->DacState();
    case 0x3C8:
        Activity();
        return vga_->DacWriteIndexValue();
    case 0x3C9:
        Activity();
        return vga_->DacReadData();
    default:
        Activity();
        return vga_->Card().In(*vga_, port);
    }
}

void Pc::Out(uint16_t port, uint8_t value)
{
    Spend(cost::Port);
    Activity();
    switch (port) {
    case 0x3C7:
        vga_->DacReadIndex(value);
        break;
    case 0x3C8:
        vga_->DacWriteIndex(value);
        break;
    case 0x3C9:
        vga_->DacWriteData(value);
        break;
    default:
        vga_->Card().Out(*vga_, port, value);
    }
}

void Pc::Interrupt(uint8_t number, Regs& regs)
{
    Spend(cost::Interrupt);
    switch (number) {
    case 0x10:
        Activity();
        vga_->Int10(*this, regs);
        break;
    case 0x33: {
        const bool position = regs.ax == 3;
        const int x = mouse_.X(), y = mouse_.Y();
        const uint16_t buttons = mouse_.Buttons();
        mouse_.Interrupt(regs);
        // A position read that finds the mouse where it was is a poll that found nothing.
        if (position && lastMouse_ == std::array<int, 3>{x, y, int(buttons)})
            PollFoundNothing(Poll::Mouse, nextRetrace_);
        else
            Activity();
        if (position)
            lastMouse_ = {x, y, int(buttons)};
        break;
    }
    default:
        Activity();
        break;
    }
}

std::string Pc::ReadKey()
{
    Spend(cost::Key);
    std::string key = keyboard_.Take();
    if (key.empty())
        PollFoundNothing(Poll::Key, nextRetrace_);
    else
        Activity();
    return key;
}

double Pc::TimeOfDay()
{
    Spend(cost::Clock);
    Activity();
    const double seconds = config_.startSeconds + double(now_) / 1e9;
    const double hundredths = std::floor(std::fmod(seconds, 86400.0) * 100.0);
    return hundredths / 100.0;
}

void Pc::DelayPass()
{
    Spend(cost::DelayPass);
    Activity();
}

void Pc::PlayTone(double hz, double ticks)
{
    Spend(cost::Port);
    Activity();
    while (now_ < speaker_.BusyUntil()) {
        if (host_)
            host_->Idle(*this, speaker_.BusyUntil());
        else
            AdvanceTo(speaker_.BusyUntil());
    }
    const Tone& tone = speaker_.Start(now_, hz, ticks);
    if (host_)
        host_->ToneStarted(*this, tone);
}

Dos& Pc::Files()
{
    Spend(cost::File);
    Activity();
    return *dos_;
}

} // namespace blx
