// The mouse driver, the keyboard buffer, the text screen, the clock and the speaker.
#include "Harness.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

// The range is in the driver's units, not pixels: 640 across in each of these modes, even 0x13
// with its 320 pixels, so the centre is always 320. Down, it follows the mode's height, and the
// centre is half of it: last row 349 means 350 rows and a centre of 175.
TEST(MouseDriver, ResetSetsTheRangeByTheVideoModeAndCentres)
{
    struct Case
    {
        uint8_t mode;
        int centreY, lastRow;
    };
    const Case cases[] = {{0x03, 100, 199}, {0x13, 100, 199}, {0x0D, 100, 199}, {0x10, 175, 349},
                          {0x0F, 175, 349}, {0x12, 240, 479}, {0x11, 240, 479}};
    for (const auto& c : cases) {
        MouseDriver driver(3);
        driver.SetPosition(10, 20);
        Regs r;
        // The registers are passed as constructed, so this relies on AX starting at 0, the reset
        // function. The answer is 0xFFFF in AX for a driver present and the button count in BX.
        driver.Interrupt(r, c.mode);
        EXPECT_EQ(r.ax, 0xFFFF);
        EXPECT_EQ(r.bx, 3);
        EXPECT_EQ(driver.X(), 320) << int(c.mode);
        EXPECT_EQ(driver.Y(), c.centreY) << int(c.mode);
        // Positions beyond the range are held at its edges, which shows the limits the reset has
        // set.
        driver.SetPosition(5000, 5000);
        EXPECT_EQ(driver.X(), 639) << int(c.mode);
        EXPECT_EQ(driver.Y(), c.lastRow) << int(c.mode);
        driver.SetPosition(-1, -1);
        EXPECT_EQ(driver.X(), 0);
        EXPECT_EQ(driver.Y(), 0);
    }
}

// The constructor sets up this state without counting as a reset, so ResetCount tells whether the
// program itself has asked for one.
TEST(MouseDriver, StartsAsAResetInTheTextModeLeavesIt)
{
    MouseDriver driver(2);
    EXPECT_EQ(driver.X(), 320);
    EXPECT_EQ(driver.Y(), 100);
    EXPECT_EQ(driver.MaxY(), 199);
    EXPECT_EQ(driver.MickeysX(), 8);
    EXPECT_EQ(driver.MickeysY(), 16);
    EXPECT_EQ(driver.ResetCount(), 0);
}

TEST(MouseDriver, PositionAndButtonsComeAsTheyAre)
{
    MouseDriver driver(2);
    driver.SetPosition(400, 150);
    // Binary 1101: the call reports the low three bits, so 0x0D comes back as 5. Bit 2 passes even
    // though this driver was made with two buttons.
    driver.SetButtons(0x0D);
    Regs r;
    r.ax = 3;
    driver.Interrupt(r, 0x03);
    EXPECT_EQ(r.cx, 400);
    EXPECT_EQ(r.dx, 150);
    EXPECT_EQ(r.bx, 5);
}

// A move adds mickeys * 8 / ratio, and what is left of a unit must be carried to the next move.
// With ratio 16, three moves of 3 mickeys give 4.5 units and end at 324; cutting each 1.5 down to
// 1 would end at 323.
TEST(MouseDriver, TheRatioTurnsMickeysIntoUnits)
{
    struct Case
    {
        uint16_t ratioX, ratioY; // mickeys per 8 units; 0: the reset's 8 and 16
        int mickeysX, mickeysY;  // moved three times
        int x, y;                // from 320, 100
    };
    const Case cases[] = {
        {0, 0, 4, 4, 332, 106},      // 1 unit per mickey across, half a unit down
        {8, 8, 4, -4, 332, 88},      // one unit per mickey both ways
        {16, 16, 3, 3, 324, 104},    // 1.5 units a move: the halves add up
        {4, 2, -10, 10, 260, 199},   // 2 and 4 units per mickey, down to the last row
        {8, 8, -200, 0, 0, 100},     // held at the edge
        {0x8000, 0, 8, 8, 344, 112}, // an out-of-range ratio leaves the reset's
    };
    for (const auto& c : cases) {
        MouseDriver driver(3);
        // A zero ratio skips the call altogether, so those rows test the ratio the driver starts
        // with.
        if (c.ratioX != 0) {
            Regs ratio;
            ratio.ax = 0x0F;
            ratio.cx = c.ratioX;
            ratio.dx = c.ratioY;
            driver.Interrupt(ratio, 0x03);
        }
        for (int k = 0; k < 3; ++k)
            driver.Move(c.mickeysX, c.mickeysY);
        EXPECT_EQ(driver.X(), c.x) << c.ratioX << " " << c.mickeysX;
        EXPECT_EQ(driver.Y(), c.y) << c.ratioY << " " << c.mickeysY;
    }
}

// A program learns that there is no mouse from AX still being 0 after a reset, so a driver with no
// buttons must leave the registers exactly as they came.
TEST(MouseDriver, WithoutDriverNoRegisterChanges)
{
    MouseDriver none(0);
    for (const uint16_t function : {0x0000, 0x0003, 0x000F}) {
        Regs r;
        r.ax = function;
        r.bx = 0x1111;
        r.cx = 0x2222;
        r.dx = 0x3333;
        none.Interrupt(r, 0x03);
        EXPECT_EQ(r.ax, function);
        EXPECT_EQ(r.bx, 0x1111);
        EXPECT_EQ(r.cx, 0x2222);
        EXPECT_EQ(r.dx, 0x3333);
    }
}

TEST(Keyboard, ExtendedKeysComeAsZeroAndScanCode)
{
    test::TestMachine m;
    m.pc.Keys().Push(0, scan::Up);
    // The enhanced keyboard's separate cursor keys put 0xE0 in the character byte; the reader must
    // see the same leading zero as for the older keys.
    m.pc.Keys().Push(0xE0, scan::Delete);
    m.pc.Keys().Push('x', 0x2D);
    // The length is given because a string built from the literal alone would end at its leading
    // zero byte.
    EXPECT_EQ(m.pc.ReadKey(), std::string("\0\x48", 2));
    EXPECT_EQ(m.pc.ReadKey(), std::string("\0\x53", 2));
    EXPECT_EQ(m.pc.ReadKey(), "x");
    EXPECT_EQ(m.pc.ReadKey(), "");
}

TEST(Keyboard, ReadsOfTheKeysAndOfTheMouseAreCountedApart)
{
    MachineConfig oneByOne; // the second key read is no loop's: it is not taken for one
    oneByOne.readByRead = true;
    test::TestMachine m(oneByOne);
    m.pc.ReadKey();
    m.pc.ReadKey();
    Regs r;
    r.ax = 3; // position and buttons
    m.pc.Interrupt(0x33, r);
    r.ax = 4; // a move is no read
    m.pc.Interrupt(0x33, r);
    EXPECT_EQ(m.pc.KeyReads(), 2u);
    EXPECT_EQ(m.pc.MouseReads(), 1u);
}

TEST(Keyboard, BufferHoldsFifteenKeysInOrder)
{
    Keyboard keys;
    // The sixteenth key is refused and lost; it does not push out the oldest, so the letters read
    // back below are still 'a' to 'o'.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(keys.Push(uint8_t('a' + i), 0), i < 15) << i;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(keys.Peek(), std::string(1, char('a' + i))) << "a look leaves the key";
        EXPECT_EQ(keys.Take(), std::string(1, char('a' + i)));
    }
    EXPECT_TRUE(keys.Empty());
    EXPECT_EQ(keys.Peek(), "");
    EXPECT_TRUE(keys.Push('z', 0)) << "room again once read";
}

TEST(TextScreen, WrapsScrollsAndSpeaksUtf8)
{
    test::TestMachine m;
    TextScreen& t = m.pc.Text();
    t.Write("first\r\n");
    t.Write(std::string(80, 'x')); // fills a row and wraps
    EXPECT_EQ(t.Row(), 2);
    EXPECT_EQ(t.Column(), 0);
    // From row 2, twenty-two line feeds reach row 24 and the last one scrolls once, which brings
    // the row of x's from row 1 to row 0.
    for (int i = 0; i < 23; ++i)
        t.Write("\r\n");
    EXPECT_EQ(t.Row(), 24);
    EXPECT_EQ(t.CharAt(0, 0), 'x') << "the first row scrolled away";
    // The backspace only moves the cursor back, and the 'c' then overwrites the 'b'.
    t.Write("ab\bc\xC9\xCD\x82");
    // Blanks at the end of a row are left out, so the 23 empty rows between are bare line ends.
    EXPECT_EQ(t.ToUtf8(), std::string(80, 'x') + "\n" + std::string(23, '\n') + "ac╔═é\n");
}

// A scroll moves rows 1..24 up by one, characters and attributes, and blanks row 24 alone.
TEST(TextScreen, AScrollMovesEveryRowUpByOne)
{
    test::TestMachine m;
    TextScreen& t = m.pc.Text();
    // Each cell is two bytes, character then attribute, so 80 by 25 cells take 4000 bytes. The two
    // bytes after them are marked to catch a scroll that copies or blanks too far.
    uint8_t* cells = m.pc.TextMemory();
    cells[4000] = 0x5A, cells[4001] = 0xA5; // just past the screen
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            cells[(r * 80 + c) * 2 + 1] = uint8_t(0x10 + r);
    // Writing leaves the attributes alone, so the ones set above still tell the rows apart. Only
    // the last row's write scrolls: row 0 then holds 'B' with 0x11, row 23 holds 'Y' with 0x28,
    // and row 24 is blank with 0x07.
    for (int r = 0; r < 25; ++r) {
        t.MoveCursor(r, 0);
        t.Write(std::string(80, char('A' + r))); // the last row's 80th character scrolls
    }
    EXPECT_EQ(t.Row(), 24);
    EXPECT_EQ(t.Column(), 0);
    for (int r = 0; r < 25; ++r)
        for (int c : {0, 79}) {
            const int at = (r * 80 + c) * 2;
            EXPECT_EQ(cells[at], r < 24 ? 'B' + r : ' ') << "row " << r << " column " << c;
            EXPECT_EQ(cells[at + 1], r < 24 ? 0x11 + r : 0x07) << "row " << r << " column " << c;
        }
    EXPECT_EQ(cells[4000], 0x5A);
    EXPECT_EQ(cells[4001], 0xA5);
}

// The time is cut down to a whole hundredth, not rounded, and starts again from 0 at 86400
// seconds.
TEST(Clock, TimeOfDayInHundredths)
{
    MachineConfig config;
    config.startSeconds = 23 * 3600 + 59 * 60 + 59.99;
    test::TestMachine m(config);
    EXPECT_DOUBLE_EQ(m.pc.TimeOfDay(), 86399.99);
    m.pc.Spend(5'000'000); // half a hundredth: the same reading
    EXPECT_DOUBLE_EQ(m.pc.TimeOfDay(), 86399.99);
    m.pc.Spend(5'000'000); // the next hundredth is midnight
    EXPECT_DOUBLE_EQ(m.pc.TimeOfDay(), 0.0);
    m.pc.Spend(10'000'000);
    EXPECT_DOUBLE_EQ(m.pc.TimeOfDay(), 0.01);
}

// Lengths are in timer ticks of 1/18.2065 second. A second tone must not cut the first short, so
// its call waits for the end and starts within 0.1 ms of it.
TEST(Speaker, ToneWaitsForThePreviousOneThenReturnsAtOnce)
{
    test::TestMachine m;
    m.pc.PlayTone(440, 2); // two ticks: about 110 ms
    const uint64_t afterFirst = m.pc.Now();
    EXPECT_LT(afterFirst, 1'000'000u) << "the first returns at once";
    m.pc.PlayTone(880, 1);
    const auto& tones = m.pc.Sound().Played();
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_NEAR(double(tones[0].durationNs), 2e9 / 18.2065, 1.0);
    EXPECT_GE(tones[1].startNs, tones[0].startNs + tones[0].durationNs);
    EXPECT_LT(tones[1].startNs, tones[0].startNs + tones[0].durationNs + 100'000);
    EXPECT_EQ(tones[1].hz, 880);
}

// Emulated time moves only when something spends it, so a program looping on one of these polls
// would hang if the poll were free.
TEST(Time, EveryKindOfPollMovesTimeOn)
{
    struct Case
    {
        const char* poll;
        void (*call)(Pc&);
    };
    const Case cases[] = {
        {"key", [](Pc& pc) { pc.ReadKey(); }},
        {"mouse",
         [](Pc& pc) {
             Regs r;
             r.ax = 3;
             pc.Interrupt(0x33, r);
         }},
        {"status", [](Pc& pc) { pc.In(0x3DA); }},
        {"clock", [](Pc& pc) { pc.TimeOfDay(); }},
    };
    for (const auto& c : cases) {
        test::TestMachine m;
        // The cap turns a poll that costs no time into a failed expectation instead of an endless
        // loop.
        for (int i = 0; i < 100'000 && m.pc.FrameCount() < 3; ++i)
            c.call(m.pc);
        EXPECT_GE(m.pc.FrameCount(), 3u) << c.poll << " never let a frame pass";
    }
}

// Repeated reads of an empty keyboard are taken for a waiting loop and jump ahead in time. Ten
// frames must take fewer than 100 reads, under ten a frame on average.
TEST(Time, WaitingOnOnePollSkipsToTheNextChange)
{
    test::TestMachine m;
    int reads = 0;
    while (m.pc.FrameCount() < 10) {
        m.pc.ReadKey();
        ++reads;
    }
    EXPECT_LT(reads, 100) << "an empty keyboard is not read thousands of times a frame";
}

} // namespace
} // namespace blx
