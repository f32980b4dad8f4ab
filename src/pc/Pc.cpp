#include "pc/Pc.h"

#include "pc/Fatal.h"
#include "pc/RomFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace blx {

namespace {

constexpr uint32_t VideoStart = 0xA0000, RomStart = 0xC0000, RomEnd = 0xC8000;

// The bytes from seg:off that lie in one stretch of one kind of memory: the offset does not wrap
// within them, nor the address, nor do they cross into video memory, the ROM or out of them.
size_t Stretch(uint32_t address, uint16_t off, size_t count)
{
    size_t n = std::min<size_t>(count, 0x10000 - off);
    n = std::min<size_t>(n, 0x100000 - address);
    for (const uint32_t edge : {VideoStart, RomStart, RomEnd})
        if (address < edge)
            n = std::min<size_t>(n, edge - address);
    return n;
}

uint32_t Address(uint16_t seg, uint16_t off)
{
    return (uint32_t(seg) * 16 + off) & 0xFFFFF;
}

// The frame's timing in pixel clocks (25.175 MHz) from the start of its vertical retrace.
constexpr uint64_t LineClocks = 800, ShownClocks = 640, FirstShownLine = 37, LinesShown = 400;

// The first nanosecond of the frame at which `clocks` clocks have passed.
constexpr uint64_t NsAt(uint64_t clocks)
{
    return (clocks * 1'000'000 + 25'174) / 25'175;
}

// Port 3DAh changes 802 times a frame: as the retrace starts and as it ends, then at the start of each
// line shown and at the end of its 640 clocks. Between change k and k + 1 it reads StatusOf(k): the retrace
// (bit 3, with bit 0), the blanking before the first line, and then each line shown and its blanking in turn.
constexpr size_t StatusSpans = 2 + 2 * LinesShown;
constexpr auto StatusChanges = [] {
    std::array<uint32_t, StatusSpans + 1> at{};
    at[1] = uint32_t(Pc::RetraceNs);
    for (uint64_t i = 0; i < LinesShown; ++i) {
        const uint64_t line = (FirstShownLine + i) * LineClocks;
        at[2 + 2 * i] = uint32_t(NsAt(line));
        at[3 + 2 * i] = uint32_t(NsAt(line + ShownClocks));
    }
    at[StatusSpans] = uint32_t(Pc::FrameNs);
    return at;
}();

constexpr uint8_t StatusOf(size_t span)
{
    return span == 0 ? 0x09 : uint8_t(span & 1);
}

// The span between changes that a time `at` nanoseconds into a frame lies in.
size_t SpanAt(uint32_t at)
{
    return size_t(std::upper_bound(StatusChanges.begin(), StatusChanges.end(), at) - StatusChanges.begin()) -
           1;
}

} // namespace

Pc::Pc(MachineConfig config)
    : config_(std::move(config)), memory_(0x100000, 0), mouse_(config_.mouseButtons),
      text_(std::span<uint8_t, TextScreen::Bytes>(&memory_[0xB8000], TextScreen::Bytes)),
      cpu_(config_.cpuClass)
{
    auto card = MakeVideoCard(config_.svga, config_.videoKb);
    if (!card)
        throw Fatal("Unknown video card: " + config_.svga);
    vga_ = std::make_unique<Vga>(std::move(card));
    dos_ = std::make_unique<Dos>(config_.dataDir, config_.saveDir, config_.saveReadOnly);
    if (config_.packDir)
        dos_->SetPack(*config_.packDir);
    for (const auto& file : config_.extraFiles)
        dos_->AddFile(file);

    // The video BIOS ROM: its signature, 32 KB long, the character shapes, then the card's own marks.
    const std::span<uint8_t, 0x8000> rom(&memory_[RomStart], 0x8000);
    rom[0] = 0x55, rom[1] = 0xAA, rom[2] = 64;
    std::memcpy(&memory_[RomFontAddress], RomFont8x8.data(), sizeof RomFont8x8);
    vga_->Card().FillRom(rom);

    // Power-on: the 80 x 25 text mode, as DOS leaves it.
    vga_->SetMode(*this, 0x03);
}

Pc::~Pc() = default;

uint8_t Pc::Peek(uint16_t seg, uint16_t off)
{
    uint32_t address = Address(seg, off);
    if (address >= VideoStart && address < RomStart)
        address = vga_->Card().CpuAddress(address); // the card decodes video memory
    return memory_[address & 0xFFFFF];
}

void Pc::Poke(uint16_t seg, uint16_t off, uint8_t value)
{
    uint32_t address = Address(seg, off);
    if (address >= RomStart && address < RomEnd)
        return; // the ROM ignores writes
    if (address >= VideoStart && address < RomStart) {
        address = vga_->Card().CpuAddress(address); // the card decodes video memory
        ++screenWrites_;
    }
    memory_[address & 0xFFFFF] = value;
}

void Pc::ReadBlock(uint16_t seg, uint16_t off, std::span<uint8_t> out)
{
    for (size_t done = 0; done < out.size();) {
        const uint32_t address = Address(seg, off);
        const size_t n = Stretch(address, off, out.size() - done);
        if (address >= VideoStart && address < RomStart)
            for (size_t k = 0; k < n; ++k)
                out[done + k] = Peek(seg, uint16_t(off + k));
        else
            std::memcpy(&out[done], &memory_[address], n);
        done += n;
        off = uint16_t(off + n);
    }
}

void Pc::WriteBlock(uint16_t seg, uint16_t off, std::span<const uint8_t> bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        const uint32_t address = Address(seg, off);
        const size_t n = Stretch(address, off, bytes.size() - done);
        if (address >= VideoStart && address < RomStart) {
            for (size_t k = 0; k < n; ++k)
                Poke(seg, uint16_t(off + k), bytes[done + k]);
        } else if (address < RomStart || address >= RomEnd) {
            std::memcpy(&memory_[address], &bytes[done], n);
        }
        done += n;
        off = uint16_t(off + n);
    }
}

void Pc::FillBlock(uint16_t seg, uint16_t off, size_t count, uint8_t value)
{
    for (size_t done = 0; done < count;) {
        const uint32_t address = Address(seg, off);
        const size_t n = Stretch(address, off, count - done);
        if (address >= VideoStart && address < RomStart) {
            for (size_t k = 0; k < n; ++k)
                Poke(seg, uint16_t(off + k), value);
        } else if (address < RomStart || address >= RomEnd) {
            std::memset(&memory_[address], value, n);
        }
        done += n;
        off = uint16_t(off + n);
    }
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

void Pc::UpdateStatus()
{
    const uint64_t frame = now_ - now_ % FrameNs;
    const auto at = uint32_t(now_ - frame);
    // A poll comes to the change after the last one it saw, where the next span starts; anything else
    // is looked up.
    size_t span = statusSpan_ + 1 == StatusSpans ? 0 : statusSpan_ + 1;
    if (frame + StatusChanges[span] != statusUntil_ || at >= StatusChanges[span + 1])
        span = SpanAt(at);
    // Before the first retrace the display is blanked as after one, with no retrace.
    if (frame == 0 && span == 0)
        span = 1;
    statusSpan_ = span;
    status_ = StatusOf(span);
    statusUntil_ = frame + StatusChanges[span + 1];
}

void Pc::PassRetraces(uint64_t t)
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

void Pc::WaitForChange()
{
    const uint64_t until = idleUntil_;
    idlePolls_ = 0;
    idleUntil_ = UINT64_MAX;
    // A wait within one display line (the edges of the horizontal blanking) passes here: the host
    // keeps pace at the longer waits and at every retrace.
    if (host_ && until > now_ + LineNs)
        host_->Idle(*this, until);
    else
        AdvanceTo(until);
}

uint8_t Pc::InOther(uint16_t port)
{
    Spend(cost::Port);
    switch (port) {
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
        return vga_->Card().In(port);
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
        vga_->Card().Out(port, value);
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
        mouse_.Interrupt(regs, VideoMode());
        // A position read that finds the mouse where it was is a poll that found nothing.
        if (position && lastMouse_ == std::array<int, 3>{x, y, int(buttons)})
            PollFoundNothing(Poll::Mouse, nextRetrace_);
        else
            Activity();
        if (position) {
            lastMouse_ = {x, y, int(buttons)};
            ++mouseReads_;
        }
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
    ++keyReads_;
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
