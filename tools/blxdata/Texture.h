// Smooth value noise for the painted backgrounds.
#pragma once
#include "Canvas.h"

#include <cmath>

namespace blxdata {

// Smooth noise in 0..1 with features about `cell` pixels wide.
inline double ValueNoise(double x, double y, double cell, uint32_t seed)
{
    double fx = x / cell, fy = y / cell;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto v = [&](int a, int b) { return (blxkit::Hash(a, b, seed) & 0xFFFF) / 65535.0; };
    double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
    double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Several octaves of value noise, 0..1.
inline double Fractal(double x, double y, double cell, uint32_t seed, int octaves = 4)
{
    double sum = 0, weight = 0, w = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += w * ValueNoise(x, y, cell, seed + uint32_t(o) * 101u);
        weight += w;
        w *= 0.5;
        cell /= 2;
    }
    return sum / weight;
}

} // namespace blxdata
