// The calibrated busy waits: DelayCount from the clock readings of 0.2 s, the passes of the two
// delays, and their length on the emulated PC at any time of day.
#include "Harness.h"
#include "alt/Alt.h"
#include "state/Seams.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

using test::TestMachine;

TEST(Delays, DelayCountIsAThirdOfTheReadingsRounded)
{
    const struct
    {
        float readings;
        Int delayCount;
    } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {300, 100}, {98301, 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(DelayCountFor(c.readings), c.delayCount) << c.readings << " readings";
}

// Passes made by a wait, each one a fixed cost on the emulated PC and one call.
uint64_t PassesOf(Game& g, void (*wait)(Game&))
{
    const uint64_t before = g.pc.Now(), calls = g.pc.Calls();
    wait(g);
    const uint64_t spent = g.pc.Now() - before;
    EXPECT_EQ(spent % cost::DelayPass, 0u) << "a wait spends nothing but its passes";
    EXPECT_EQ(g.pc.Calls() - calls, spent / cost::DelayPass);
    return spent / cost::DelayPass;
}

TEST(Delays, FullAndHalfDelayMakeTheirPasses)
{
    const struct
    {
        Int delayCount;
        uint64_t full, half;
    } cases[] = {{-5, 0, 0},           {0, 0, 0}, {1, 1, 0}, {2, 2, 1}, {5, 5, 2}, {300, 300, 150},
                 {32767, 32767, 16383}};
    TestMachine m;
    for (const auto& c : cases) {
        m.g().Alt.DelayCount = c.delayCount;
        EXPECT_EQ(PassesOf(m.g(), FullDelay), c.full) << "FullDelay, DelayCount " << c.delayCount;
        EXPECT_EQ(PassesOf(m.g(), HalfDelay), c.half) << "HalfDelay, DelayCount " << c.delayCount;
        // The game's waits: the play frame and the options screen wait a full delay, the fade steps
        // and the title scroll a half one.
        EXPECT_EQ(PassesOf(m.g(), FrameDelay), c.full) << "FrameDelay, DelayCount " << c.delayCount;
        EXPECT_EQ(PassesOf(m.g(), WaitFrame), c.half) << "WaitFrame, DelayCount " << c.delayCount;
    }
}

// Calibrated at any time of day, also just before midnight where the clock goes back to 0, the
// calibration takes about 0.2 s, its count fits 16 bits, and a full delay lasts about one frame.
TEST(Delays, CalibrationGivesAboutOneFramePerFullDelayAtAnyTime)
{
    const double starts[] = {0.0,     43200.0,  43200.004, 43200.0099, 65535.999, 65536.0,
                             86399.8, 86399.85, 86399.9,   86399.99,   86399.995, 86399.9999};
    for (const double start : starts) {
        MachineConfig config;
        config.startSeconds = start;
        TestMachine m(config);
        const uint64_t before = m.pc.Now();
        CalibrateSpeed(m.g());
        const double seconds = double(m.pc.Now() - before) / 1e9;
        EXPECT_GT(seconds, 0.17) << "start " << start;
        EXPECT_LT(seconds, 0.23) << "start " << start;

        const Int count = m.g().Alt.DelayCount;
        EXPECT_GT(count, 0) << "start " << start;
        const double frame = double(count) * double(cost::DelayPass) / double(Pc::FrameNs);
        EXPECT_NEAR(frame, 1.0, 0.1) << "start " << start << ": DelayCount " << count;
    }
}

// The calibration as a loop of single readings, each counted: what CalibrateSpeed gives with the
// readings that show the same time let pass at once.
Int CalibrateReadingByReading(Pc& pc)
{
    float count = 1.0f;
    const float t0 = float(pc.TimeOfDay());
    for (;;) {
        float t = float(pc.TimeOfDay());
        if (t < t0)
            t += 86400.0f;
        if (!(t0 + 0.2f > t))
            break;
        count += 1.0f;
    }
    return DelayCountFor(count);
}

TEST(Delays, CalibrationCountsAsReadingByReading)
{
    MachineConfig oneByOne;
    oneByOne.readByRead = true;
    for (const double start : {0.0, 43200.0, 43200.004, 43200.0099, 65535.999, 86399.85, 86399.9999}) {
        MachineConfig config;
        config.startSeconds = oneByOne.startSeconds = start;
        TestMachine fast(config), slow(oneByOne), reference(oneByOne);
        CalibrateSpeed(fast.g());
        CalibrateSpeed(slow.g());
        const Int count = CalibrateReadingByReading(reference.pc);
        EXPECT_EQ(fast.g().Alt.DelayCount, count) << "start " << start;
        EXPECT_EQ(slow.g().Alt.DelayCount, count) << "start " << start;
        EXPECT_EQ(fast.pc.Now(), reference.pc.Now()) << "start " << start;
        EXPECT_EQ(fast.pc.Calls(), reference.pc.Calls()) << "start " << start;
        EXPECT_EQ(slow.pc.Calls(), reference.pc.Calls()) << "start " << start;
    }
}

TEST(Delays, CalibrationNearMidnightMatchesTheDaytimeCount)
{
    MachineConfig noon, midnight;
    midnight.startSeconds = 86399.9; // 0.1 s before midnight: t0 + 0.2 s is never read
    TestMachine day(noon), night(midnight);
    CalibrateSpeed(day.g());
    CalibrateSpeed(night.g());
    EXPECT_LT(night.pc.TimeOfDay(), 1.0) << "the calibration went on past midnight and ended";
    EXPECT_NEAR(night.g().Alt.DelayCount, day.g().Alt.DelayCount, day.g().Alt.DelayCount / 10);
}

} // namespace
} // namespace blx
