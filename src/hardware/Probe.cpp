// The machine probe: the processor class from its flags register, the Super-VGA chipset from the
// video BIOS, the ROM and the VGA and vendor registers, and the video memory the chipset reports.
#include "hardware/Hardware.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace blx {
namespace {

constexpr uint32_t HighFlags = 0xF000;    // flags bits 12..15
constexpr uint32_t AlignCheck = 1u << 18; // the alignment-check flag

constexpr uint16_t Sequencer = 0x3C4; // index ports; the data port follows each
constexpr uint16_t Graphics = 0x3CE;
constexpr uint16_t Crtc = 0x3D4;
constexpr uint16_t OakIndex = 0x3DE;

constexpr uint16_t RomSegment = 0xC000;
constexpr uint16_t BufferSegment = 0x8000; // the probe's 256-byte buffer for the VESA BIOS

// The value that opens the code-9 chipset's SR10h when written to SR05h.
constexpr uint8_t Code9Unlock = 0x01;

uint8_t ReadRegister(Pc& pc, uint16_t indexPort, uint8_t index)
{
    pc.Out(indexPort, index);
    return pc.In(uint16_t(indexPort + 1));
}

void WriteRegister(Pc& pc, uint16_t indexPort, uint8_t index, uint8_t value)
{
    pc.Out(indexPort, index);
    pc.Out(uint16_t(indexPort + 1), value);
}

// True when the bits of `mask` in the port really exist: they read back as written both ways.
bool PortBitsWritable(Pc& pc, uint16_t port, uint8_t mask)
{
    const uint8_t kept = pc.In(port);
    pc.Out(port, uint8_t(kept & ~mask));
    const uint8_t cleared = pc.In(port);
    pc.Out(port, uint8_t(kept | mask));
    const uint8_t set = pc.In(port);
    pc.Out(port, kept);
    return (cleared & mask) == 0 && (set & mask) == mask;
}

// The same for an indexed register: the register is selected once, then tested at the data port.
bool RegisterBitsWritable(Pc& pc, uint16_t indexPort, uint8_t index, uint8_t mask)
{
    pc.Out(indexPort, index);
    return PortBitsWritable(pc, uint16_t(indexPort + 1), mask);
}

Regs CallVideoBios(Pc& pc, uint16_t ax, uint16_t bx = 0)
{
    Regs r;
    r.ax = ax;
    r.bx = bx;
    pc.Interrupt(0x10, r);
    return r;
}

bool RomHolds(Pc& pc, uint16_t offset, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (pc.Peek(RomSegment, uint16_t(offset + i)) != uint8_t(text[i]))
            return false;
    return true;
}

// Four memory sizes told by a two-bit code.
Int SizeFromCode(uint8_t code)
{
    static constexpr Int Sizes[4] = {256, 512, 1024, 2048};
    return Sizes[code & 3];
}

// What one test found: a chipset code and its video memory, code 0 when it does not match.
struct Match
{
    Int code = 0;
    Int kb = 0;
};

// Register values that one test keeps and a later one writes back.
struct Kept
{
    uint8_t sr06 = 0;
    uint8_t srA7 = 0;
};

Match TestVesa(Pc& pc, Kept&)
{
    Regs r;
    r.ax = 0x4F00;
    r.es = BufferSegment;
    r.di = 0;
    pc.Interrupt(0x10, r);
    std::array<uint8_t, 256> buffer;
    pc.ReadBlock(BufferSegment, 0, buffer);
    if (r.ax != 0x004F || std::memcmp(buffer.data(), "VESA", 4) != 0)
        return {};
    // The largest of 1280 x 1024, 1024 x 768, 640 x 480 in 256 colours that the card supports.
    static constexpr std::array<std::pair<uint16_t, Int>, 3> Modes = {
        {{0x107, 2048}, {0x105, 1024}, {0x101, 512}}};
    for (const auto& [mode, kb] : Modes) {
        Regs info;
        info.ax = 0x4F01;
        info.cx = mode;
        info.es = BufferSegment;
        info.di = 0;
        pc.Interrupt(0x10, info);
        if (pc.Peek(BufferSegment, 0) & 0x01)
            return {16, kb};
    }
    return {16, 256};
}

// The ATI BIOS's mode query: the mode exists when BP comes back changed.
bool AtiModeExists(Pc& pc, uint8_t mode)
{
    Regs r;
    r.ax = uint16_t(0x1200 | mode);
    r.bx = 0x5506;
    r.bp = 0xFFFF;
    pc.Interrupt(0x10, r);
    return r.bp != 0xFFFF;
}

Match TestAti(Pc& pc, Kept&)
{
    if (!RomHolds(pc, 0x31, "761295520"))
        return {};
    return {2, AtiModeExists(pc, 0x64) ? Int(1024) : AtiModeExists(pc, 0x62) ? Int(512) : Int(256)};
}

Match TestEverex(Pc& pc, Kept&)
{
    const Regs r = CallVideoBios(pc, 0x7000);
    if (r.al() != 0x70)
        return {};
    // Everex boards built on other makers' chips.
    static constexpr uint16_t OtherChips[] = {0x236, 0x620, 0x673, 0x678, 0x629};
    for (const uint16_t board : OtherChips)
        if (r.dx >> 4 == board)
            return {};
    return {7, SizeFromCode(r.ch() >> 6)};
}

Match TestCode9(Pc& pc, Kept&)
{
    if (!RegisterBitsWritable(pc, Sequencer, 0x05, 0xFF))
        return {};
    WriteRegister(pc, Sequencer, 0x05, 0x00);
    if (RegisterBitsWritable(pc, Sequencer, 0x10, 0xFF))
        return {};
    WriteRegister(pc, Sequencer, 0x05, Code9Unlock);
    if (!RegisterBitsWritable(pc, Sequencer, 0x10, 0xFF))
        return {};
    return {9, 512};
}

Match TestTrident(Pc& pc, Kept&)
{
    const uint8_t version = ReadRegister(pc, Sequencer, 0x0B);
    const uint8_t old = ReadRegister(pc, Sequencer, 0x0E);
    WriteRegister(pc, Sequencer, 0x0E, 0x00);
    const uint8_t back = ReadRegister(pc, Sequencer, 0x0E);
    WriteRegister(pc, Sequencer, 0x0E, old);
    if ((back & 0x0F) != 0x02)
        return {};
    if (version < 3)
        return {13, 512};
    return {13, SizeFromCode(ReadRegister(pc, Sequencer, 0x0C) >> 5)};
}

Match TestVideo7(Pc& pc, Kept&)
{
    if (CallVideoBios(pc, 0x6F00).bx != 0x5637)
        return {};
    const uint8_t units = CallVideoBios(pc, 0x6F07).ah() & 0x7F;
    return {17, units <= 1 ? Int(256) : units == 2 ? Int(512) : Int(1024)};
}

Match TestGenoa(Pc& pc, Kept&)
{
    const uint16_t p = pc.PeekWord(RomSegment, 0x37);
    if (pc.Peek(RomSegment, p) != 0x77 || pc.PeekWord(RomSegment, uint16_t(p + 2)) != 0x6699)
        return {};
    return {8, 512};
}

Match TestParadise(Pc& pc, Kept&)
{
    if (ReadRegister(pc, Graphics, 0x09) != 0)
        return {};
    WriteRegister(pc, Graphics, 0x0F, 0x05);
    if (!RomHolds(pc, 0x7D, "VGA="))
        return {};
    const uint8_t memory = ReadRegister(pc, Graphics, 0x0B) >> 6;
    return {11, memory <= 1 ? Int(256) : memory == 2 ? Int(512) : Int(1024)};
}

Match TestChips(Pc& pc, Kept&)
{
    const Regs r = CallVideoBios(pc, 0x5F00);
    if (r.al() != 0x5F)
        return {};
    return {5, r.bh() == 0 ? Int(256) : r.bh() == 1 ? Int(512) : Int(1024)};
}

// The ET3000's memory: with AR16h bit 4 set a 256 KB board does not keep a word at an odd address
// apart from its neighbours, so two overlapping words read back wrong.
Int Et3000MemoryKb(Pc& pc)
{
    pc.In(0x3DA);
    pc.Out(0x3C0, 0x36); // AR16h, display kept enabled
    const uint8_t kept = pc.In(0x3C1);
    pc.Out(0x3C0, kept | 0x10);

    static constexpr uint16_t Segments[4] = {0xA000, 0xA000, 0xB000, 0xB800};
    const uint16_t segment = Segments[(ReadRegister(pc, Graphics, 0x06) >> 2) & 3];
    pc.PokeWord(segment, 1, 0x9C65);
    pc.PokeWord(segment, 3, 0x9C65);
    const Int kb = pc.PeekWord(segment, 2) == 0x659C ? 512 : 256;

    pc.Out(0x3C0, 0x36);
    pc.Out(0x3C0, kept);
    return kb;
}

Match TestTseng(Pc& pc, Kept&)
{
    pc.Out(0x3BF, 0x03); // the ET4000 key
    pc.Out(0x3D8, 0xA0);
    if (!PortBitsWritable(pc, 0x3CD, 0x3F))
        return {};
    if (RegisterBitsWritable(pc, Crtc, 0x33, 0x0F)) {
        const uint8_t memory = ReadRegister(pc, Crtc, 0x37) & 0x0B;
        return {15, memory == 0x0A ? Int(512) : memory == 0x0B ? Int(1024) : Int(256)};
    }
    return {14, Et3000MemoryKb(pc)};
}

Match TestAhead(Pc& pc, Kept&)
{
    if (RegisterBitsWritable(pc, Graphics, 0x0F, 0x0F))
        return {};
    const uint8_t old = ReadRegister(pc, Graphics, 0x0F);
    WriteRegister(pc, Graphics, 0x0F, 0x20);
    const uint8_t back = ReadRegister(pc, Graphics, 0x0F);
    WriteRegister(pc, Graphics, 0x0F, old);
    if (back == 0x21)
        return {4, 512};
    if (back == 0x20)
        return {3, 512};
    return {};
}

Match TestCirrus(Pc& pc, Kept& kept)
{
    kept.sr06 = ReadRegister(pc, Sequencer, 0x06);
    WriteRegister(pc, Sequencer, 0x06, 0x12);
    if (ReadRegister(pc, Sequencer, 0x06) != 0x12 || !RegisterBitsWritable(pc, Sequencer, 0x1E, 0x3F) ||
        !RegisterBitsWritable(pc, Crtc, 0x1B, 0xFF))
        return {};
    return {6, SizeFromCode(ReadRegister(pc, Sequencer, 0x0A) >> 3)};
}

Match TestOldCirrus(Pc& pc, Kept& kept)
{
    WriteRegister(pc, Sequencer, 0x06, kept.sr06);
    kept.sr06 = ReadRegister(pc, Sequencer, 0x06);
    WriteRegister(pc, Sequencer, 0x06, 0x00);
    if (!RegisterBitsWritable(pc, Sequencer, 0x09, 0x30))
        return {};
    WriteRegister(pc, Sequencer, 0x06, 0x12);
    if (RegisterBitsWritable(pc, Sequencer, 0x09, 0x30))
        return {};
    const uint8_t memory = ReadRegister(pc, Sequencer, 0x0A) & 3;
    return {1, memory == 0 ? Int(256) : memory == 1 ? Int(512) : Int(1024)};
}

Match TestOak(Pc& pc, Kept& kept)
{
    WriteRegister(pc, Sequencer, 0x06, kept.sr06);
    if (!RegisterBitsWritable(pc, OakIndex, 0x0D, 0x38))
        return {};
    const uint8_t memory = ReadRegister(pc, OakIndex, 0x0D);
    return {10, (memory & 0x40) ? Int(1024) : !(memory & 0x80) ? Int(512) : Int(256)};
}

Match TestCode18(Pc& pc, Kept&)
{
    WriteRegister(pc, Crtc, 0x1A, ReadRegister(pc, Crtc, 0x1A) & ~0x10);
    if (!RegisterBitsWritable(pc, Crtc, 0x19, 0xFF))
        return {};
    WriteRegister(pc, Crtc, 0x1A, ReadRegister(pc, Crtc, 0x1A) | 0x10);
    if (!RegisterBitsWritable(pc, Crtc, 0x19, 0xFF) || !RegisterBitsWritable(pc, Crtc, 0x1A, 0x3F))
        return {};
    return {18, SizeFromCode(ReadRegister(pc, Crtc, 0x1E))};
}

Match TestCode19(Pc& pc, Kept& kept)
{
    kept.srA7 = ReadRegister(pc, Sequencer, 0xA7);
    WriteRegister(pc, Sequencer, 0xA7, 0x00);
    if (RegisterBitsWritable(pc, Sequencer, 0xC5, 0xFF))
        return {};
    WriteRegister(pc, Sequencer, 0xA7, 0x87);
    if (!RegisterBitsWritable(pc, Sequencer, 0xC5, 0xFF))
        return {};
    const uint8_t memory = (ReadRegister(pc, Sequencer, 0xC2) >> 2) & 3;
    return {19, memory == 0 ? Int(256) : memory == 1 ? Int(512) : Int(1024)};
}

Match TestCode20(Pc& pc, Kept& kept)
{
    WriteRegister(pc, Sequencer, 0xA7, kept.srA7);
    if (!RegisterBitsWritable(pc, Graphics, 0x3D, 0x3F) || !PortBitsWritable(pc, 0x3D6, 0x1F) ||
        !PortBitsWritable(pc, 0x3D7, 0x1F))
        return {};
    return {20, 1024};
}

Match TestCode12(Pc& pc, Kept&)
{
    if (!RegisterBitsWritable(pc, Crtc, 0x1F, 0x3F) || !PortBitsWritable(pc, 0x3D6, 0x0F) ||
        !PortBitsWritable(pc, 0x3D7, 0x0F))
        return {};
    const uint8_t m = ReadRegister(pc, Crtc, 0x1E) & 3;
    const bool wide = (ReadRegister(pc, Crtc, 0x1A) >> 6) != 0;
    static constexpr Int Narrow[4] = {256, 512, 768, 1024};
    static constexpr Int Wide[4] = {256, 512, 1024, 2048};
    return {12, wide ? Wide[m] : Narrow[m]};
}

// The chipset tests in the order they run: the first that matches decides.
using ChipsetTest = Match (*)(Pc&, Kept&);
constexpr std::array<ChipsetTest, 18> ChipsetTests = {
    TestVesa,      TestAti,      TestEverex, TestCode9,  TestTrident, TestVideo7,
    TestGenoa,     TestParadise, TestChips,  TestTseng,  TestAhead,   TestCirrus,
    TestOldCirrus, TestOak,      TestCode18, TestCode19, TestCode20,  TestCode12,
};

} // namespace

// The processor class, from the flags bits each class can or cannot change.
Int DetectCpuClass(Game& g)
{
    Cpu& cpu = g.pc.Processor();
    const uint32_t saved = cpu.Flags();
    Int result = 486;
    cpu.LoadFlags(saved & ~HighFlags);
    if ((cpu.Flags() & HighFlags) == HighFlags) {
        result = 86;
    } else {
        cpu.LoadFlags(saved | HighFlags);
        if ((cpu.Flags() & HighFlags) == 0) {
            result = 286;
        } else {
            const uint32_t before = cpu.Flags();
            cpu.LoadFlags(before ^ AlignCheck);
            if (((cpu.Flags() ^ before) & AlignCheck) == 0)
                result = 386;
        }
    }
    cpu.LoadFlags(saved);
    return result;
}

// The Super-VGA chipset code, 0 for none; a found chipset is kept for every later call.
Int DetectSvgaChipset(Game& g)
{
    ProbeState& p = g.Probe;
    if (p.SvgaProbeDone)
        return p.SvgaCode;
    const uint8_t mode = CallVideoBios(g.pc, 0x0F00).al();
    p.SvgaProbeDone = 1;
    p.VideoMemoryKb = 0;

    Match found;
    Kept kept;
    for (const ChipsetTest test : ChipsetTests) {
        found = test(g.pc, kept);
        if (found.code != 0)
            break;
    }
    p.SvgaCode = found.code;
    p.VideoMemoryKb = found.kb;
    if (found.code == 0)
        p.SvgaProbeDone = 0;

    CallVideoBios(g.pc, mode); // set the kept mode again, which clears the screen
    return p.SvgaCode;
}

Int GetVideoMemoryKb(Game& g)
{
    return g.Probe.SvgaCode != 0 ? g.Probe.VideoMemoryKb : 0;
}

} // namespace blx
