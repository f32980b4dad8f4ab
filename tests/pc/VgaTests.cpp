// The VGA as the game sees it: the DAC's port protocol, the input status register, the mode set.
#include "Harness.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

using Rgb = Vga::Rgb;

struct VgaFixture : ::testing::Test
{
    test::TestMachine m;
    Pc& pc = m.pc;
    Rgb Dac(int n) const { return m.pc.Video().Dac()[size_t(n)]; }
    void Write(uint8_t index, std::initializer_list<uint8_t> data)
    {
        pc.Out(0x3C8, index);
        for (const uint8_t d : data)
            pc.Out(0x3C9, d);
    }
};

TEST_F(VgaFixture, DacTakesRedGreenBlueThenMovesOn)
{
    Write(10, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Dac(10), (Rgb{1, 2, 3}));
    EXPECT_EQ(Dac(11), (Rgb{4, 5, 6}));
    EXPECT_EQ(pc.In(0x3C8), 12) << "the index has moved on after blue";
}

TEST_F(VgaFixture, DacKeepsTheLowSixBits)
{
    Write(0, {0xFF, 64, 0xC5});
    EXPECT_EQ(Dac(0), (Rgb{63, 0, 5}));
}

TEST_F(VgaFixture, IndexWriteStartsTheTripleAfresh)
{
    Write(20, {9, 9}); // two of three: nothing stored yet
    Write(30, {7, 8, 9});
    EXPECT_EQ(Dac(30), (Rgb{7, 8, 9}));
    EXPECT_EQ(Dac(20), (Rgb{0, 0, 0}));
}

TEST_F(VgaFixture, DacIndexWrapsAfter255)
{
    Write(255, {1, 1, 1, 2, 2, 2});
    EXPECT_EQ(Dac(255), (Rgb{1, 1, 1}));
    EXPECT_EQ(Dac(0), (Rgb{2, 2, 2}));
}

TEST_F(VgaFixture, DacReadsBack)
{
    Write(40, {11, 22, 33, 44, 55, 60});
    pc.Out(0x3C7, 40);
    EXPECT_EQ(pc.In(0x3C7), 3) << "reading";
    const uint8_t expected[] = {11, 22, 33, 44, 55, 60};
    for (const uint8_t e : expected)
        EXPECT_EQ(pc.In(0x3C9), e);
}

TEST_F(VgaFixture, StatusBit3IsHighDuringRetrace)
{
    struct Case
    {
        uint64_t at;
        bool retrace;
    };
    const Case cases[] = {{0, false},
                          {Pc::FrameNs - 2'000, false}, // a port read costs 1 us
                          {Pc::FrameNs, true},
                          {Pc::FrameNs + Pc::RetraceNs - 1'500, true},
                          {Pc::FrameNs + Pc::RetraceNs, false},
                          {5 * Pc::FrameNs + 10, true}};
    for (const auto& c : cases) {
        test::TestMachine fresh;
        fresh.pc.AdvanceTo(c.at);
        const uint8_t status = fresh.pc.In(0x3DA);
        EXPECT_EQ((status & 0x08) != 0, c.retrace) << c.at;
        // The display is disabled all through a vertical retrace (bit 0); the other bits stay low.
        if (c.retrace) {
            EXPECT_EQ(status & 0x01, 0x01) << c.at;
        }
        EXPECT_EQ(status & 0xF6, 0) << c.at;
    }
}

// Bit 0: the display shows nothing: in the vertical blanking around the retrace (lines 0..36 and
// 437..448 of a frame from its retrace) and at the end of every line shown, after its 640 clocks.
TEST_F(VgaFixture, StatusBit0IsHighWhileTheDisplayIsBlanked)
{
    struct Case
    {
        uint64_t at; // into the frame that starts at the first retrace; the read comes 1 us later
        uint8_t status;
    };
    const Case cases[] = {
        {10, 0x09},         // the retrace
        {100'000, 0x01},    // line 3: blanked, the retrace over
        {1'147'000, 0x01},  // line 36
        {1'179'000, 0x00},  // line 37, clock 106: shown
        {3'189'000, 0x00},  // line 100, clock 308
        {3'205'000, 0x01},  // line 100, clock 711: the line's blanking
        {13'855'000, 0x00}, // line 436, the last shown
        {13'887'000, 0x01}, // line 437
    };
    for (const auto& c : cases) {
        test::TestMachine fresh;
        fresh.pc.AdvanceTo(Pc::FrameNs + c.at);
        EXPECT_EQ(fresh.pc.In(0x3DA), c.status) << c.at;
    }
}

// Port 3DAh at time t, worked out from the display's timing alone.
uint8_t StatusAt(uint64_t t)
{
    const uint64_t in = t % Pc::FrameNs, clocks = in * 25'175 / 1'000'000, line = clocks / 800;
    const bool retrace = t >= Pc::FrameNs && in < Pc::RetraceNs;
    const bool shown = line >= 37 && line < 437 && clocks % 800 < 640;
    return uint8_t((retrace ? 0x08 : 0) | (shown ? 0 : 0x01));
}

// A loop reading the port with nothing else between: each read sees the status at its own time, and
// the reads between two changes pass at once, so each read of the loop is one that sees a change.
// Read by read, the same loop sees the same changes at the same times.
TEST_F(VgaFixture, AProgramPollingTheStatusSeesEveryLineShown)
{
    struct Seen
    {
        uint64_t at;
        uint8_t status;
        bool operator==(const Seen&) const = default;
    };
    const auto poll = [](bool readByRead, uint64_t& calls) {
        MachineConfig config;
        config.readByRead = readByRead;
        test::TestMachine fresh(config);
        fresh.pc.AdvanceTo(Pc::FrameNs + 10);
        std::vector<Seen> changes;
        uint8_t last = fresh.pc.In(0x3DA);
        calls = 0;
        while (fresh.pc.FrameCount() < 2 && calls < 100'000) {
            const uint8_t status = fresh.pc.In(0x3DA);
            EXPECT_EQ(status, StatusAt(fresh.pc.Now())) << fresh.pc.Now();
            if (status != last)
                changes.push_back({fresh.pc.Now(), status});
            last = status;
            ++calls;
        }
        EXPECT_EQ(fresh.pc.Calls(), 14'269u)
            << "the first read, then one a microsecond, those passed at once too";
        return changes;
    };
    uint64_t calls = 0, oneByOne = 0;
    const std::vector<Seen> changes = poll(false, calls);
    EXPECT_EQ(changes.size(), 802u) << "the retrace ends, then each of the 400 lines shown starts and ends";
    EXPECT_EQ(calls, 802u) << "each read after the first sees a change";
    EXPECT_TRUE(changes == poll(true, oneByOne));
    EXPECT_EQ(oneByOne, 14'268u);
}

// Reads at any time, after short and long jumps (none at all too), before the first retrace and
// across frames: each sees the status at its own time.
TEST_F(VgaFixture, TheStatusIsRightAfterAJumpOfAnyLength)
{
    test::TestMachine m;
    uint64_t seed = 12345;
    const uint64_t steps[] = {1, 700, 31'778, 500'000, Pc::FrameNs - 3, 3 * Pc::FrameNs};
    for (int i = 0; i < 20'000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        m.pc.AdvanceTo(m.pc.Now() + (seed >> 33) % steps[(seed >> 20) % std::size(steps)]);
        const uint8_t status = m.pc.In(0x3DA);
        ASSERT_EQ(status, StatusAt(m.pc.Now())) << m.pc.Now();
    }
}

TEST_F(VgaFixture, StatusReadResetsTheAttributeFlipFlop)
{
    const auto read = [&](uint8_t index) {
        pc.In(0x3DA);
        pc.Out(0x3C0, index);
        return pc.In(0x3C1);
    };
    const uint8_t before = read(0x05);
    pc.In(0x3DA);
    pc.Out(0x3C0, 0x05); // index
    pc.In(0x3DA);        // back to index
    pc.Out(0x3C0, 0x06); // so this is an index again, not data for 05h
    pc.Out(0x3C0, 0x2A); // data for 06h
    EXPECT_EQ(read(0x06), 0x2A);
    EXPECT_EQ(read(0x05), before);
}

TEST_F(VgaFixture, ModeSetClearsSetsTheDataByteAndTheDefaultColours)
{
    struct Case
    {
        uint16_t ax;
        uint8_t mode, columns;
        bool cleared;
    };
    const Case cases[] = {{0x0013, 0x13, 40, true}, {0x0003, 0x03, 80, true}, {0x0093, 0x13, 40, false}};
    for (const auto& c : cases) {
        test::TestMachine fresh;
        Pc& p = fresh.pc;
        p.VideoMemory()[777] = 5;
        p.Text().Write("hello");
        Write(15, {1, 2, 3});
        Regs r;
        r.ax = c.ax;
        p.Interrupt(0x10, r);
        EXPECT_EQ(p.VideoMode(), c.mode);
        EXPECT_EQ(p.Peek(0x0040, 0x0049), c.mode);
        const bool graphics = c.mode == 0x13;
        if (graphics)
            EXPECT_EQ(p.VideoMemory()[777] == 0, c.cleared) << std::hex << c.ax;
        else
            EXPECT_EQ(p.Text().CharAt(0, 0), ' ');
        EXPECT_EQ(p.Video().Dac()[15], (Rgb{63, 63, 63})) << "white";
        EXPECT_EQ(p.Video().Dac()[1], (Rgb{0, 0, 42})) << "blue";
        Regs get;
        get.ax = 0x0F00;
        p.Interrupt(0x10, get);
        EXPECT_EQ(get.al(), c.mode);
        EXPECT_EQ(get.ah(), c.columns);
    }
}

TEST_F(VgaFixture, RomHoldsTheCharacterShapes)
{
    EXPECT_EQ(pc.Peek(0xC000, 0), 0x55);
    EXPECT_EQ(pc.Peek(0xC000, 1), 0xAA);
    const uint8_t* a = pc.RomFont() + 'A' * 8;
    EXPECT_NE(a[0] | a[1] | a[2], 0);
    pc.Poke(0xC000, uint16_t(Pc::RomFontAddress - 0xC0000 + 'A' * 8), 0); // ROM ignores writes
    EXPECT_NE(pc.RomFont()['A' * 8 + 0] | pc.RomFont()['A' * 8 + 1], 0);
}

} // namespace
} // namespace blx
