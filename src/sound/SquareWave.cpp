/*
 * Turns queued tones into samples: Queue converts durations to sample counts, and Fill uses them
 * up one sample at a time.
 */
#include "sound/SquareWave.h"

#include <algorithm>
#include <cmath>

namespace blx {

void SquareWave::Queue(double hz, uint64_t durationNs)
{
    int64_t backlog = remaining_;
    for (const auto& q : queue_)
        backlog += q.samples;
    // At 48000 Hz the limit is 12000 samples; the tone already playing counts but is not dropped.
    if (backlog > rate_ / 4)
        queue_.clear();
    queue_.push_back({hz, int64_t(double(durationNs) * rate_ / 1e9)});
}

void SquareWave::Fill(int16_t* out, int count)
{
    // At 48000 Hz the step is 1/144, so a full rise takes 144 samples.
    const double rampStep = 1.0 / (RampSeconds * rate_);
    for (int i = 0; i < count; ++i) {
        if (remaining_ == 0 && !queue_.empty()) {
            hz_ = queue_.front().hz;
            remaining_ = queue_.front().samples;
            queue_.pop_front();
        }
        // The speaker cannot be heard below 20 Hz, and above half the rate the wave cannot be made.
        const bool audible = remaining_ > 0 && hz_ >= 20 && hz_ < rate_ / 2.0;
        if (remaining_ > 0)
            --remaining_;
        gain_ = audible ? std::min(1.0, gain_ + rampStep) : std::max(0.0, gain_ - rampStep);
        if (gain_ == 0) {
            out[i] = 0;
            continue;
        }
        // hz_ stays set after a tone ends, so the fade keeps its pitch.
        phase_ += hz_ / rate_;
        phase_ -= std::floor(phase_);
        out[i] = int16_t(std::lround((phase_ < 0.5 ? 1 : -1) * gain_ * Amplitude));
    }
}

} // namespace blx
