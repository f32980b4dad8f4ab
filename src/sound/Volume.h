// The window's sound volume and mute: a gain applied to the speaker's samples after they are made,
// so the waveform keeps its shape; 100 is the wave as it is, 0 silence.
#pragma once
#include <cstdint>

namespace blx {

class VolumeControl
{
public:
    explicit VolumeControl(int volume) : volume_(volume < 0 ? 0 : volume > 100 ? 100 : volume) {}
    void ToggleMute() { muted_ = !muted_; }
    bool Muted() const { return muted_; }
    int Volume() const { return volume_; }
    // The gain in 1/256ths: 0..256.
    int Gain() const { return muted_ ? 0 : volume_ * 256 / 100; }

private:
    int volume_;
    bool muted_ = false;
};

// Scales 16-bit samples by gain/256.
void ScaleSamples(int16_t* samples, int count, int gain);

} // namespace blx
