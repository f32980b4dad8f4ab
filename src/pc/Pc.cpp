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
    Activity();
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
    Activity();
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
    Activity();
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

uint64_t Pc::StartPoll(Poll what)
{
    if (now_ != passEnd_) {
        passReads_ = 0; // time was let pass from outside since the last poll
        return now_;
    }
    for (size_t i = 0; i < passReads_; ++i)
        if (pass_[i].what == what) {
            if (!config_.readByRead)
                SkipPasses(i);
            passReads_ = 0; // this poll begins the next pass
            break;
        }
    return now_;
}

void Pc::SkipPasses(size_t first)
{
    const uint64_t start = pass_[first].start, length = now_ - start;
    // A key or mouse read may find something new once the next retrace has begun: no pass is let
    // pass that would reach it.
    uint64_t until = nextRetrace_;
    for (size_t i = first; i < passReads_; ++i) {
        const PassRead& read = pass_[i];
        if (read.what == Poll::Status)
            until = std::min(until, read.seen);
        else if (read.what == Poll::Key ? read.seen != 0 || !keyboard_.Empty() : read.seen != MouseState())
            return; // a key was taken or is waiting, or the mouse has moved
    }
    if (until <= now_ || length == 0)
        return;
    // Passes whose every read ends before `until` read what the last one did.
    const uint64_t passes = (until - 1 - now_) / length;
    if (passes == 0)
        return;
    calls_ += passes * (passReads_ - first);
    for (size_t i = first; i < passReads_; ++i)
        if (pass_[i].what != Poll::Status)
            (pass_[i].what == Poll::Key ? keyReads_ : mouseReads_) += passes;
    LetPass(now_ + passes * length);
}

void Pc::LetPass(uint64_t t)
{
    // A wait within one display line passes here: the host keeps pace at the longer waits and at every
    // retrace.
    if (host_ && t > now_ + LineNs)
        host_->Idle(*this, t);
    AdvanceTo(t);
}

uint8_t Pc::PollStatus()
{
    const uint64_t start = StartPoll(Poll::Status);
    const uint8_t status = ReadStatus();
    EndPoll(Poll::Status, start, statusUntil_);
    return status;
}

uint8_t Pc::In(uint16_t port, WaitWhile loop)
{
    if (port != 0x3DA)
        return In(port);
    Activity();
    if (!config_.readByRead) {
        const uint64_t first = now_ + cost::Port; // the time the next read sees
        const uint64_t change = std::min(StatusChange(first, loop), nextRetrace_);
        if (change > first) {
            // The reads before the first one at or after the change find the loop's bits unchanged.
            const uint64_t before = (change - first + cost::Port - 1) / cost::Port;
            calls_ += before;
            LetPass(now_ + before * cost::Port);
        }
    }
    return ReadStatus();
}

uint64_t Pc::StatusChange(uint64_t t, WaitWhile loop) const
{
    const uint64_t frame = t - t % FrameNs;
    size_t span = SpanAt(uint32_t(t - frame));
    if (frame == 0 && span == 0)
        span = 1;
    const auto differs = [loop](size_t k) { return (StatusOf(k) & loop.bits) != loop.value; };
    if (differs(span))
        return t;
    // After the retrace the spans alternate between a line's two values, so the next two tell.
    for (size_t next = span + 1; next <= span + 2 && next < StatusSpans; ++next)
        if (differs(next))
            return frame + StatusChanges[next];
    return frame + FrameNs;
}

uint8_t Pc::InOther(uint16_t port)
{
    Charge(cost::Port);
    switch (port) {
    case 0x3C7:
        return vga_->DacState();
    case 0x3C8:
        return vga_->DacWriteIndexValue();
    case 0x3C9:
        return vga_->DacReadData();
    default:
        return vga_->Card().In(port);
    }
}

void Pc::Out(uint16_t port, uint8_t value)
{
    Charge(cost::Port);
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
    if (number == 0x33 && regs.ax == 3)
        return ReadMousePosition(regs);
    Charge(cost::Interrupt);
    switch (number) {
    case 0x10:
        vga_->Int10(*this, regs);
        break;
    case 0x33:
        mouse_.Interrupt(regs, VideoMode());
        break;
    default:
        break;
    }
}

void Pc::ReadMousePosition(Regs& regs)
{
    const uint64_t start = StartPoll(Poll::Mouse);
    ++calls_;
    Spend(cost::Interrupt);
    ++mouseReads_;
    mouse_.Interrupt(regs, VideoMode());
    EndPoll(Poll::Mouse, start, MouseState());
}

std::string Pc::ReadKey()
{
    const uint64_t start = StartPoll(Poll::Key);
    ++calls_;
    Spend(cost::Key);
    ++keyReads_;
    std::string key = keyboard_.Take();
    EndPoll(Poll::Key, start, key.empty() ? 0 : 1);
    return key;
}

double Pc::ClockAt(uint64_t t) const
{
    const double seconds = config_.startSeconds + double(t) / 1e9;
    const double hundredths = std::floor(std::fmod(seconds, 86400.0) * 100.0);
    return hundredths / 100.0;
}

double Pc::TimeOfDay()
{
    Charge(cost::Clock);
    return ClockAt(now_);
}

double Pc::TimeOfDayAfter(double shown, uint64_t& repeats)
{
    repeats = 0;
    for (;;) {
        if (!config_.readByRead) {
            // Of the readings that end before the next retrace, those that show `shown` come first:
            // within a frame the clock moves on at most once, and never back to a time it showed.
            uint64_t same = 0, later = (nextRetrace_ - 1 - now_) / cost::Clock + 1;
            while (later - same > 1) {
                const uint64_t mid = same + (later - same) / 2;
                if (ClockAt(now_ + mid * cost::Clock) == shown)
                    same = mid;
                else
                    later = mid;
            }
            if (same > 0) {
                calls_ += same;
                repeats += same;
                LetPass(now_ + same * cost::Clock);
            }
        }
        const double seconds = TimeOfDay();
        if (seconds != shown)
            return seconds;
        ++repeats;
    }
}

void Pc::DelayPass()
{
    Charge(cost::DelayPass);
}

void Pc::DelayPasses(uint64_t passes)
{
    if (config_.readByRead) {
        for (uint64_t i = 0; i < passes; ++i)
            DelayPass();
        return;
    }
    Activity();
    const uint64_t start = now_, end = now_ + passes * cost::DelayPass, calls = calls_;
    // The host meets each retrace with the passes up to the one it begins in counted.
    while (nextRetrace_ <= end) {
        const uint64_t retrace = nextRetrace_;
        calls_ = calls + (retrace - start + cost::DelayPass - 1) / cost::DelayPass;
        AdvanceTo(retrace);
    }
    calls_ = calls + passes;
    AdvanceTo(end);
}

void Pc::PlayTone(double hz, double ticks)
{
    Charge(cost::Port);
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
    Charge(cost::File);
    return *dos_;
}

} // namespace blx
