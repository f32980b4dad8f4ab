// Guest memory in blocks: a block lands where the same bytes one by one land, at the top of the
// megabyte, across an offset wrap, in video memory and over the ROM.
#include "Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace blx {
namespace {

using test::TestMachine;

struct BlockCase
{
    uint16_t seg, off;
    size_t count;
    uint32_t first, last;          // linear addresses of the first and the last byte
    uint8_t firstValue, lastValue; // what they hold after the block of 1, 2, 3, ...
};

const BlockCase Blocks[] = {
    {0x1000, 0x0000, 300, 0x10000, 0x1012B, 1, 44},
    {0xFFF8, 0x0000, 256, 0xFFF80, 0x0007F, 1, 0},   // wraps past 1 MB to the bottom
    {0xFFFF, 0x0010, 16, 0x00000, 0x0000F, 1, 16},   // starts past 1 MB
    {0x2000, 0xFFF0, 64, 0x2FFF0, 0x2002F, 1, 64},   // the offset wraps within the segment
    {0x9FFF, 0x0000, 64, 0x9FFF0, 0xA002F, 1, 64},   // runs on into video memory
    {0xA000, 0xFFC0, 128, 0xAFFC0, 0xA003F, 1, 128}, // video memory, the offset wrapping
    {0xBFFF, 0x0008, 16, 0xBFFF8, 0xC0007, 1, 0},    // runs on into the ROM, which keeps its 0
    {0xC7FF, 0x0000, 32, 0xC7FF0, 0xC800F, 0, 32},   // out of the ROM again
};

TEST(Memory, BlocksLandWhereSingleBytesLand)
{
    for (const auto& c : Blocks) {
        std::vector<uint8_t> bytes(c.count);
        std::iota(bytes.begin(), bytes.end(), uint8_t(1));

        TestMachine block, single;
        block.pc.WriteBlock(c.seg, c.off, bytes);
        for (size_t k = 0; k < c.count; ++k)
            single.pc.Poke(c.seg, uint16_t(c.off + k), bytes[k]);
        EXPECT_TRUE(
            std::equal(block.pc.Memory().begin(), block.pc.Memory().end(), single.pc.Memory().begin()))
            << std::hex << c.seg << ":" << c.off;

        EXPECT_EQ(block.pc.Memory()[c.first], c.firstValue) << std::hex << c.seg << ":" << c.off;
        EXPECT_EQ(block.pc.Memory()[c.last], c.lastValue) << std::hex << c.seg << ":" << c.off;

        std::vector<uint8_t> back(c.count);
        block.pc.ReadBlock(c.seg, c.off, back);
        for (size_t k = 0; k < c.count; ++k)
            ASSERT_EQ(back[k], block.pc.Peek(c.seg, uint16_t(c.off + k)))
                << std::hex << c.seg << ":" << c.off;

        TestMachine filled, filledSingly;
        filled.pc.FillBlock(c.seg, c.off, c.count, 0x5A);
        for (size_t k = 0; k < c.count; ++k)
            filledSingly.pc.Poke(c.seg, uint16_t(c.off + k), 0x5A);
        EXPECT_TRUE(std::equal(filled.pc.Memory().begin(), filled.pc.Memory().end(),
                               filledSingly.pc.Memory().begin()))
            << std::hex << c.seg << ":" << c.off;
    }
}

TEST(Memory, RomIgnoresBlockWrites)
{
    TestMachine m;
    const std::array<uint8_t, 4> junk = {1, 2, 3, 4};
    m.pc.WriteBlock(0xC000, 0, junk);
    m.pc.FillBlock(0xC000, 0x6000, 8, 0xFF); // the character shapes
    EXPECT_EQ(m.pc.PeekWord(0xC000, 0), 0xAA55);
    EXPECT_EQ(m.pc.Peek(0xC000, 0x6000), 0) << "the blank's top row";
}

// The VESA BIOS fills 256 bytes at ES:DI wherever that is, wrapping as the processor would.
TEST(Memory, VesaBufferWrapsAtTheTopOfMemory)
{
    struct Case
    {
        uint16_t es, di;
        uint32_t start, untouched; // the buffer's linear start; the first byte after it
    };
    const Case cases[] = {
        {0xFFF8, 0x0000, 0xFFF80, 0x00080},
        {0xFFFF, 0x00F0, 0x000E0, 0x001E0},
        {0x3000, 0xFFC0, 0x3FFC0, 0x300C0},
        {0x8000, 0x0000, 0x80000, 0x80100},
    };
    for (const uint16_t function : {0x4F00, 0x4F01}) {
        for (const auto& c : cases) {
            TestMachine m;
            std::fill(m.pc.Memory().begin(), m.pc.Memory().begin() + 0xA0000, uint8_t(0xEE));
            Regs r;
            r.ax = function;
            r.cx = 0x101;
            r.es = c.es;
            r.di = c.di;
            m.pc.Interrupt(0x10, r);
            EXPECT_EQ(r.ax, 0x004F);
            const auto memory = m.pc.Memory();
            if (function == 0x4F00)
                EXPECT_EQ(std::memcmp(&memory[c.start], "VESA", 4), 0) << std::hex << c.es << ":" << c.di;
            else
                EXPECT_EQ(memory[c.start], 0x1B) << std::hex << c.es << ":" << c.di;
            EXPECT_EQ(m.pc.Peek(c.es, uint16_t(c.di + 255)), 0) << std::hex << c.es << ":" << c.di;
            EXPECT_EQ(memory[c.untouched], 0xEE) << std::hex << c.es << ":" << c.di;
        }
    }
}

// The hosts look at the screen's memory only after its count of writes moved on: every way of writing
// it moves the count, and a program that only waits moves it not at all.
TEST(Memory, EveryWayOfWritingTheScreenIsCounted)
{
    const std::pair<const char*, std::function<void(Pc&)>> writes[] = {
        {"byte", [](Pc& pc) { pc.Poke(0xA000, 100, 1); }},
        {"word into text memory", [](Pc& pc) { pc.PokeWord(0xB800, 0, 0x1F41); }},
        {"block",
         [](Pc& pc) {
             pc.WriteBlock(0xA000, 0, std::array<uint8_t, 3>{1, 2, 3});
         }},
        {"block run on into video memory", [](Pc& pc) { pc.FillBlock(0x9FFF, 0, 64, 7); }},
        {"video pointer", [](Pc& pc) { pc.VideoMemory()[5] = 1; }},
        {"text pointer", [](Pc& pc) { pc.TextMemory()[5] = 1; }},
        {"the megabyte", [](Pc& pc) { pc.Memory()[0xA0005] = 1; }},
        {"text screen", [](Pc& pc) { pc.Text().Write("A"); }},
        {"mode set",
         [](Pc& pc) {
             Regs r;
             r.ax = 0x13;
             pc.Interrupt(0x10, r);
         }},
        {"missing program", [](Pc& pc) { pc.Shell("NOSUCH.EXE"); }},
    };
    for (const auto& [what, write] : writes) {
        TestMachine m;
        const uint64_t before = m.pc.ScreenWrites();
        write(m.pc);
        EXPECT_NE(m.pc.ScreenWrites(), before) << what;
    }

    TestMachine m;
    const uint64_t before = m.pc.ScreenWrites();
    for (int i = 0; i < 20'000; ++i) { // a wait for a click or a key, over several frames
        m.pc.In(0x3DA);
        Regs r;
        r.ax = 3;
        m.pc.Interrupt(0x33, r);
        m.pc.ReadKey();
        m.pc.Poke(0x0040, 0x0017, 0); // the BIOS data area, not the screen
    }
    EXPECT_GT(m.pc.FrameCount(), 2u);
    EXPECT_EQ(m.pc.ScreenWrites(), before);
}

} // namespace
} // namespace blx
