// The PC speaker's sound: one tone after another as a square wave, without clicks. The level rises
// and falls over a few milliseconds where sound starts and stops, the wave keeps its phase from one
// tone to the next, and tones that follow each other without a gap play without one.
#pragma once
#include <cstdint>
#include <deque>

namespace blx {

class SquareWave
{
public:
    static constexpr double Amplitude = 0.2 * 32767;
    static constexpr double RampSeconds = 0.003;

    explicit SquareWave(int rate) : rate_(rate) {}

    // Adds a tone after those waiting. A backlog of more than a quarter second means the sound fell
    // behind the game: what waits is dropped first.
    void Queue(double hz, uint64_t durationNs);
    // The next `count` samples, 16-bit mono.
    void Fill(int16_t* out, int count);
    // Nothing playing, nothing waiting, the level down to zero.
    bool Silent() const { return remaining_ == 0 && queue_.empty() && gain_ == 0; }
    int Rate() const { return rate_; }

private:
    struct Queued
    {
        double hz;
        int64_t samples;
    };
    int rate_;
    std::deque<Queued> queue_;
    int64_t remaining_ = 0;
    double hz_ = 0, phase_ = 0, gain_ = 0;
};

} // namespace blx
