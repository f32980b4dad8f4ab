// The general software-interrupt call and blxalt's mouse read through it.
#include "Harness.h"
#include "alt/Alt.h"
#include "state/Seams.h"

#include <array>
#include <gtest/gtest.h>

namespace blx {
namespace {

using test::TestMachine;
using Words = std::array<uint16_t, 8>;

// Names each register, while BlockOf fills the block by position, so the two agree only as long as
// this order is the order of RegisterBlock's members. As an array, all eight words are compared
// and printed by one EXPECT_EQ.
Words WordsOf(const RegisterBlock& r)
{
    return {r.AX, r.BX, r.CX, r.DX, r.BP, r.SI, r.DI, r.FLAGS};
}

RegisterBlock BlockOf(const Words& w)
{
    return {w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]};
}

TEST(CallInterrupt, LoadsAllEightRegistersAndStoresThemBack)
{
    const struct
    {
        const char* what;
        int driverButtons;
        Words in, out;
    } cases[] = {
        {"position read: BX, CX, DX answered, the rest kept",
         3,
         {3, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x0202},
         {3, 5, 100, 50, 0x4444, 0x5555, 0x6666, 0x0202}},
        {"reset: AX and BX answered", 2, {0, 0, 7, 8, 9, 10, 11, 12}, {0xFFFF, 2, 7, 8, 9, 10, 11, 12}},
        {"no driver: every register comes back as it went in",
         0,
         {3, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x0202},
         {3, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x0202}},
    };
    for (const auto& c : cases) {
        MachineConfig config;
        config.mouseButtons = c.driverButtons;
        TestMachine m(config);
        // Position and buttons are set in the case without a driver too, so registers that come
        // back unchanged there show that none of these values leaked into the answer.
        m.pc.Mouse().SetPosition(100, 50);
        m.pc.Mouse().SetButtons(5);
        const RegisterBlock in = BlockOf(c.in);
        RegisterBlock out;
        // 51 is 33h, the interrupt of the DOS mouse driver; AX picks the function, 3 for position
        // and buttons, 0 for reset.
        CallInterrupt(m.g(), 51, in, out);
        EXPECT_EQ(WordsOf(out), c.out) << c.what;
        EXPECT_EQ(WordsOf(in), c.in) << c.what << ": the input block is left alone";
    }
}

TEST(CallInterrupt, RefusesANumberThatIsNoInterrupt)
{
    TestMachine m;
    RegisterBlock block;
    // The valid numbers are 0 to 255, so -1 and 256 lie just outside. 0x3321 has a valid low byte,
    // 0x21, and would get through if the number were cut to a byte before the check.
    for (const Int number : {Int(-1), Int(256), Int(0x3321)})
        EXPECT_THROW(CallInterrupt(m.g(), number, block, block), Fatal) << number;
}

TEST(ReadMouse, PassesOnPositionAndTheWholeButtonWord)
{
    const struct
    {
        int x, y;
        uint16_t buttons;
    } cases[] = {{0, 0, 0}, {319, 199, 1}, {160, 100, 2}, {5, 7, 3}, {10, 20, 4}, {33, 44, 7}};
    TestMachine m;
    for (const auto& c : cases) {
        m.pc.Mouse().SetPosition(c.x, c.y);
        m.pc.Mouse().SetButtons(c.buttons);
        // No case expects -1, so an output that ReadMouse leaves unwritten fails.
        Int x = -1, y = -1, buttons = -1;
        ReadMouse(m.g(), x, y, buttons);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(buttons, c.buttons);
        // Only AX is set, to 3, and this holds after every read: nothing of an earlier answer is
        // carried into the next call.
        EXPECT_EQ(WordsOf(m.g().Alt.MouseRegsIn), (Words{3, 0, 0, 0, 0, 0, 0, 0}));
    }
    EXPECT_EQ(m.pc.Mouse().ResetCount(), 0) << "the driver is read without a reset or set-up";
}

TEST(ReadMouse, WithoutADriverReadsZeros)
{
    MachineConfig config;
    config.mouseButtons = 0;
    TestMachine m(config);
    m.pc.Mouse().SetPosition(200, 150);
    m.pc.Mouse().SetButtons(3);
    // Without a driver the registers come back as they went in, and ReadMouse sends BX, CX and DX
    // as 0, hence the zeros. Repeating the read shows that they stay so.
    for (int read = 0; read < 3; ++read) {
        Int x = -1, y = -1, buttons = -1;
        ReadMouse(m.g(), x, y, buttons);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(buttons, 0);
    }
}

} // namespace
} // namespace blx
