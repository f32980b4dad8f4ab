// blxmain's mouse layer on the mouse driver: detection, set-up and reading.
#include "Harness.h"
#include "hardware/Hardware.h"
#include "state/Seams.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

// Puts DetectMouse, InitMouse and ReadMouse through their order of calls on an emulated driver,
// comparing the game's variables with the driver's state. Detection comes first and records
// whether a mouse is present; InitMouse does nothing without that. Reads give zeros until
// InitMouse has run, and detecting again brings the zeros back. Each test builds its own machine,
// so no driver state carries over.
MachineConfig WithMouse(int buttons)
{
    MachineConfig config;
    config.mouseButtons = buttons;
    return config;
}

TEST(Mouse, DetectReportsTheButtonCountMaskedToTwoBits)
{
    struct Case
    {
        int driverButtons; // 0: no driver installed
        // The driver's count keeps its low two bits: 0xFFFF becomes 3, and 4 becomes 0, which then
        // counts as no mouse.
        int detected;
        uint8_t present;
    };
    const Case cases[] = {{3, 3, 1}, {2, 2, 1}, {1, 1, 1}, {0xFFFF, 3, 1}, {4, 0, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        test::TestMachine m(WithMouse(c.driverButtons));
        EXPECT_EQ(DetectMouse(m.g()), c.detected) << c.driverButtons;
        EXPECT_EQ(m.g().MouseLayer.MousePresent, c.present) << c.driverButtons;
    }
}

TEST(Mouse, ReadBeforeInitGivesZerosEvenWithAMouse)
{
    test::TestMachine m;
    Game& g = m.g();
    ASSERT_EQ(DetectMouse(g), 3);
    m.pc.Mouse().SetPosition(100, 50);
    m.pc.Mouse().SetButtons(1);
    // Nines, so that the zeros below must come from ReadMouse and not from variables left alone.
    g.MouseX = g.MouseY = g.MouseButtons = 9;
    ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
    EXPECT_EQ(g.MouseX, 0);
    EXPECT_EQ(g.MouseY, 0);
    EXPECT_EQ(g.MouseButtons, 0);
}

TEST(Mouse, InitResetsTheDriverOnceAsIfInThe640x350Mode)
{
    test::TestMachine m;
    Game& g = m.g();
    InitMouse(g); // nothing found yet: nothing done
    EXPECT_EQ(m.pc.Mouse().ResetCount(), 0);
    DetectMouse(g);
    // Counted after detection, so that resets made there do not matter. Two calls of InitMouse may
    // then add just one.
    const int resets = m.pc.Mouse().ResetCount();
    InitMouse(g);
    InitMouse(g);
    EXPECT_EQ(m.pc.Mouse().ResetCount(), resets + 1);
    EXPECT_EQ(m.pc.VideoMode(), 0x03) << "the data-area byte is put back";
    EXPECT_EQ(m.pc.Mouse().MickeysX(), 8);
    EXPECT_EQ(m.pc.Mouse().MickeysY(), 8);
    EXPECT_EQ(g.MouseLayer.MouseReady, 1);
    // The driver took the 640 x 350 mode's range and centre, and now moves one unit per mickey.
    EXPECT_EQ(m.pc.Mouse().MaxX(), 639);
    EXPECT_EQ(m.pc.Mouse().MaxY(), 349);
    EXPECT_EQ(m.pc.Mouse().X(), 320);
    EXPECT_EQ(m.pc.Mouse().Y(), 175);
    // From the centre, 320 - 7 = 313, while 175 + 200 = 375 is held at the lower edge, 349.
    m.pc.Mouse().Move(-7, 200);
    ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
    EXPECT_EQ(g.MouseX, 313);
    EXPECT_EQ(g.MouseY, 349);
}

TEST(Mouse, ReadGivesPositionAndButtons)
{
    test::TestMachine m;
    Game& g = m.g();
    DetectMouse(g);
    InitMouse(g);
    struct Case
    {
        uint16_t pressed;
        Int buttons;
    };
    // Three button bits come through, so 0x0F reads as 7; the mask to two bits applies to the
    // detected count alone.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0x0F, 7}, {0, 0}};
    for (const auto& c : cases) {
        m.pc.Mouse().SetPosition(17, 190);
        m.pc.Mouse().SetButtons(c.pressed);
        ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
        EXPECT_EQ(g.MouseX, 17);
        EXPECT_EQ(g.MouseY, 190);
        EXPECT_EQ(g.MouseButtons, c.buttons) << c.pressed;
    }
}

TEST(Mouse, DetectAgainAfterInitMakesReadsZero)
{
    test::TestMachine m;
    Game& g = m.g();
    DetectMouse(g);
    InitMouse(g);
    // The driver is still there, but the layer now needs InitMouse again before it reports a
    // position.
    DetectMouse(g);
    m.pc.Mouse().SetPosition(5, 6);
    ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
    EXPECT_EQ(g.MouseX, 0);
    EXPECT_EQ(g.MouseY, 0);
}

TEST(Mouse, WithoutDriverEverythingIsZero)
{
    test::TestMachine m(WithMouse(0));
    Game& g = m.g();
    EXPECT_EQ(DetectMouse(g), 0);
    InitMouse(g);
    ReadMouse(g, g.MouseX, g.MouseY, g.MouseButtons);
    EXPECT_EQ(g.MouseX, 0);
    EXPECT_EQ(g.MouseButtons, 0);
}

} // namespace
} // namespace blx
