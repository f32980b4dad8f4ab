// The retrace wait: a retrace under way does not count; the wait ends just after the next one ends.
#include "Harness.h"
#include "hardware/Hardware.h"
#include "state/Seams.h"

#include <gtest/gtest.h>

#include <vector>

namespace blx {
namespace {

constexpr uint64_t Frame = Pc::FrameNs, Sync = Pc::RetraceNs;
constexpr uint64_t Slack = 50'000; // a few port reads past the moment the bit changed

TEST(Retrace, WaitEndsJustAfterTheEndOfTheNextRetrace)
{
    struct Case
    {
        const char* when;
        uint64_t start;
        int count;
        uint64_t ends; // the end of the retrace the wait returns after
    };
    const Case cases[] = {
        {"at power-on", 0, 1, Frame + Sync},
        {"just before a retrace", Frame - 2'000, 1, Frame + Sync},
        {"in the middle of a retrace", Frame + Sync / 2, 1, 2 * Frame + Sync},
        {"just after a retrace", Frame + Sync + 1'000, 1, 2 * Frame + Sync},
        {"three of them", 10, 3, 3 * Frame + Sync},
        {"three from within one", 2 * Frame + 100, 3, 5 * Frame + Sync},
    };
    for (const auto& c : cases) {
        test::TestMachine m;
        m.pc.AdvanceTo(c.start);
        WaitRetrace(m.g(), Int(c.count));
        EXPECT_GE(m.pc.Now(), c.ends) << c.when;
        EXPECT_LT(m.pc.Now(), c.ends + Slack) << c.when;
        EXPECT_FALSE(m.pc.InRetrace()) << c.when;
    }
}

// The wait returns at the same emulated time, with the same count of reads, as read by read, called
// at any point of a frame: in a retrace, at its edges, in a line shown or blanked, and before the
// first retrace.
TEST(Retrace, WaitReturnsWhenReadByReadItWould)
{
    MachineConfig oneByOne;
    oneByOne.readByRead = true;
    test::TestMachine fast, slow(oneByOne);
    std::vector<uint64_t> phases = {0, Sync - 1'000, Sync, 3'205'000, Frame - 5'000, Frame - 1};
    uint64_t seed = 99;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        phases.push_back((seed >> 20) % Frame);
    }
    WaitRetrace(fast.g(), 1); // from power-on
    WaitRetrace(slow.g(), 1);
    ASSERT_EQ(fast.pc.Now(), slow.pc.Now());
    for (size_t i = 0; i < phases.size(); ++i) {
        const uint64_t now = fast.pc.Now(), at = now + (phases[i] + Frame - now % Frame) % Frame;
        fast.pc.AdvanceTo(at);
        slow.pc.AdvanceTo(at);
        const Int n = Int(1 + i % 2);
        WaitRetrace(fast.g(), n);
        WaitRetrace(slow.g(), n);
        ASSERT_EQ(fast.pc.Now(), slow.pc.Now()) << "called " << phases[i] << " ns into a frame";
        ASSERT_EQ(fast.pc.Calls(), slow.pc.Calls()) << "called " << phases[i] << " ns into a frame";
    }
}

TEST(Retrace, ZeroOrLessReturnsAtOnce)
{
    for (const Int n : {Int(0), Int(-1), Int(-32768)}) {
        test::TestMachine m;
        m.pc.AdvanceTo(Frame + 10); // in a retrace
        WaitRetrace(m.g(), n);
        EXPECT_EQ(m.pc.Now(), Frame + 10) << n;
    }
}

TEST(Retrace, FrameWaitsAreOneRetrace)
{
    test::TestMachine m;
    WaitFrame(m.g());
    EXPECT_EQ(m.pc.FrameCount(), 1u);
    FrameDelay(m.g());
    EXPECT_EQ(m.pc.FrameCount(), 2u);
    EXPECT_LT(m.pc.Now(), 2 * Frame + Sync + Slack);
}

TEST(Retrace, ALoopOfWaitsRunsAtTheDisplayRate)
{
    test::TestMachine m;
    for (int i = 0; i < 700; ++i)
        WaitFrame(m.g());
    EXPECT_EQ(m.pc.FrameCount(), 700u);
    EXPECT_NEAR(double(m.pc.Now()) / 1e9, 700 / 70.086, 0.001);
}

} // namespace
} // namespace blx
