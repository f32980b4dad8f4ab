#include "state/Game.h"

namespace blx {

void SeedRandom(Game& g, double seconds)
{
    g.RandomState = uint64_t(seconds * 100.0 + 0.5) * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
}

float Random(Game& g)
{
    // A 64-bit linear congruential step; the top 24 bits give a single exactly in [0, 1).
    g.RandomState = g.RandomState * 6364136223846793005ull + 1442695040888963407ull;
    return float(g.RandomState >> 40) / 16777216.0f;
}

int RandomInt(Game& g, int n)
{
    const int r = int(Random(g) * float(n));
    return r < n ? r : n - 1;
}

} // namespace blx
