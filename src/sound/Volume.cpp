/*
 * Applies a volume gain to samples in place, rounding toward zero.
 */
#include "sound/Volume.h"

namespace blx {

void ScaleSamples(int16_t* samples, int count, int gain)
{
    if (gain >= 256)
        return;
    for (int i = 0; i < count; ++i)
        samples[i] = int16_t(samples[i] * gain / 256);
}

} // namespace blx
