// Input between retraces as the window hosts hand it over: a quick click still counts for one
// retrace, the pointer moves only when it moved, keys keep their order, and dropped input is gone.
#include "input/InputQueue.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

TEST(InputQueue, AClickBetweenRetracesIsDownForOneRetrace)
{
    Pc pc(MachineConfig{});
    InputQueue input;
    input.Press(1);
    input.Release(1);
    input.HandOver(pc);
    EXPECT_EQ(pc.Mouse().Buttons(), 1);
    input.HandOver(pc);
    EXPECT_EQ(pc.Mouse().Buttons(), 0);

    input.Press(2); // held across retraces
    input.HandOver(pc);
    input.HandOver(pc);
    EXPECT_EQ(pc.Mouse().Buttons(), 2);
}

TEST(InputQueue, PointerAndKeysAreHandedOverOnce)
{
    Pc pc(MachineConfig{});
    InputQueue input;
    input.Move({10, 20});
    input.Key(CharacterKey('a'));
    input.Key(KeyStroke{0, scan::Up});
    EXPECT_TRUE(input.Pending());
    input.HandOver(pc);
    EXPECT_EQ(pc.Mouse().X(), 10);
    EXPECT_EQ(pc.ReadKey(), "a");
    EXPECT_EQ(pc.ReadKey(), std::string("\0", 1) + char(scan::Up));
    EXPECT_EQ(pc.ReadKey(), "");

    pc.Mouse().SetPosition(100, 100); // the program moved it: no new motion, no change
    input.HandOver(pc);
    EXPECT_EQ(pc.Mouse().X(), 100);

    input.Key(CharacterKey('b'));
    input.Press(1);
    input.Drop();
    EXPECT_FALSE(input.Pending());
    input.HandOver(pc);
    EXPECT_EQ(pc.ReadKey(), "");
}

} // namespace
} // namespace blx
