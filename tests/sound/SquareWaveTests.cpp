// The speaker's square wave: no clicks where sound starts, stops, or one tone follows another.
#include "sound/SquareWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace blx {
namespace {

constexpr int Rate = 44100;
constexpr double A = SquareWave::Amplitude;

std::vector<int16_t> Play(SquareWave& wave, int samples)
{
    std::vector<int16_t> out(static_cast<size_t>(samples));
    wave.Fill(out.data(), samples);
    return out;
}

// A step between two samples is either a small part of the ramp or a whole edge of the wave.
void ExpectNoClicks(const std::vector<int16_t>& s)
{
    const double ramp = A / (SquareWave::RampSeconds * Rate) + 2;
    for (size_t i = 1; i < s.size(); ++i) {
        const double step = std::abs(double(s[i]) - s[i - 1]);
        const double level = std::max(std::abs(double(s[i])), std::abs(double(s[i - 1])));
        const bool edge = std::signbit(double(s[i])) != std::signbit(double(s[i - 1])) &&
                          std::abs(std::abs(double(s[i])) - std::abs(double(s[i - 1]))) <= ramp;
        EXPECT_TRUE(step <= ramp || edge)
            << "a jump of " << step << " at sample " << i << " (level " << level << ")";
    }
}

int SignChanges(const std::vector<int16_t>& s, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += (s[i] > 0) != (s[i - 1] > 0) && s[i] != 0 && s[i - 1] != 0;
    return n;
}

TEST(SquareWave, ToneRisesPlaysAndFallsWithoutClicks)
{
    SquareWave wave(Rate);
    wave.Queue(441, 100'000'000); // 0.1 s
    const auto s = Play(wave, Rate / 5);
    EXPECT_LT(std::abs(s[0]), A * 0.05) << "the level starts low";
    EXPECT_NEAR(std::abs(s[size_t(Rate / 50)]), A, 1) << "full after a few milliseconds";
    EXPECT_NEAR(SignChanges(s, 0, Rate / 10), 2 * 44.1, 2) << "441 Hz";
    EXPECT_EQ(s.back(), 0) << "silent after the tone";
    EXPECT_TRUE(wave.Silent());
    ExpectNoClicks(s);
}

TEST(SquareWave, TonesBackToBackKeepFullLevelAndPhase)
{
    SquareWave wave(Rate);
    wave.Queue(500, 50'000'000);
    wave.Queue(1000, 50'000'000);
    const auto s = Play(wave, Rate / 10);
    const size_t junction = Rate / 20;
    for (size_t i = junction - 50; i < junction + 50; ++i)
        EXPECT_NEAR(std::abs(s[i]), A, 1) << "no dip where the tones meet, sample " << i;
    EXPECT_NEAR(SignChanges(s, junction, 2 * junction), 100, 2) << "the second tone at 1000 Hz";
    ExpectNoClicks(s);
}

TEST(SquareWave, InaudibleTonesAreSilenceAndABacklogIsDropped)
{
    SquareWave low(Rate);
    low.Queue(10, 10'000'000);
    low.Queue(30000, 10'000'000);
    const auto s = Play(low, Rate / 50);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](int16_t v) { return v == 0; }));

    SquareWave behind(Rate);
    for (int i = 0; i < 10; ++i)
        behind.Queue(440, 100'000'000); // a second of tones queued at once
    Play(behind, Rate / 2 + Rate / 100);
    EXPECT_TRUE(behind.Silent()) << "no more than a quarter second was kept";
}

// What waits is dropped only when it is more than a quarter second: 11025 samples at 44100 Hz.
TEST(SquareWave, TheBacklogBoundIsAQuarterSecondExactly)
{
    const struct
    {
        uint64_t firstNs; // 11025 and 11026 samples
        bool dropped;
    } cases[] = {{250'000'000, false}, {250'022'700, true}};
    for (const auto& c : cases) {
        SquareWave wave(Rate);
        wave.Queue(440, c.firstNs);
        wave.Queue(880, 10'000'000); // 441 samples
        Play(wave, 1000);
        EXPECT_EQ(wave.Silent(), c.dropped) << c.firstNs;
        Play(wave, 11025 + 441 + 500 - 1000);
        EXPECT_TRUE(wave.Silent()) << c.firstNs;
    }
}

} // namespace
} // namespace blx
