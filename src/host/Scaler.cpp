/*
 * Resamples a picture into a rectangle of a surface, one axis at a time. Taps works out which two
 * source pixels make each output pixel and in what proportion; Draw keeps those tables until a
 * size changes, has ScaleRow stretch source rows to the output width, and blends two stretched
 * rows where an output row needs both.
 */
#include "host/Scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace blx {
namespace {

// Red and blue share one multiplication: the eight empty bits above each take its product, as the
// weights add up to 256. Fractions are cut off, so 0 and 255 at weight 128 give 127.
uint32_t Blend(uint32_t c0, uint32_t c1, int weight)
{
    if (weight == 0 || c0 == c1)
        return c0;
    const uint32_t w1 = uint32_t(weight), w0 = 256 - w1;
    const uint32_t rb = ((c0 & 0xFF00FF) * w0 + (c1 & 0xFF00FF) * w1) >> 8 & 0xFF00FF;
    const uint32_t g = ((c0 & 0x00FF00) * w0 + (c1 & 0x00FF00) * w1) >> 8 & 0x00FF00;
    return rb | g;
}

} // namespace

std::vector<Scaler::Tap> Scaler::Taps(int sourceSize, int size)
{
    // Sample the picture enlarged by the whole factor n at each output pixel's centre, linearly
    // between the two nearest enlarged pixels: only where those belong to two source pixels is
    // anything blended.
    const int n = std::max(1, size / sourceSize);
    // Two pixels over five: n = 2, enlarged = 4. Output 2 has p = 2.5 * 4 / 5 - 0.5 = 1.5, between
    // enlarged pixels 1 and 2, so it mixes sources 0 and 1 at weight 128; the other four are plain
    // copies.
    const int enlarged = sourceSize * n;
    std::vector<Tap> taps(size_t(std::max(size, 0)));
    for (int i = 0; i < size; ++i) {
        const double p = std::clamp((i + 0.5) * enlarged / size - 0.5, 0.0, double(enlarged - 1));
        const int p0 = int(p);
        const int p1 = std::min(p0 + 1, enlarged - 1);
        Tap& t = taps[size_t(i)];
        t.a = p0 / n;
        t.b = p1 / n;
        t.weight = t.a == t.b ? 0 : int(std::lround((p - p0) * 256));
        // A fraction just under 1 rounds up to 256; as a plain copy of b it lets Draw skip the
        // blend.
        if (t.weight == 256)
            t = {t.b, t.b, 0};
    }
    return taps;
}

void Scaler::ScaleRow(const Picture& source, int row, std::vector<uint32_t>& out) const
{
    const uint32_t* in = &source.pixels[size_t(row) * size_t(source.width)];
    for (size_t x = 0; x < columns_.size(); ++x) {
        const Tap& t = columns_[x];
        out[x] = Blend(in[t.a], in[t.b], t.weight);
    }
}

void Scaler::Draw(const Picture& source, uint32_t* surface, int pitch, const Rect& rect)
{
    if (rect.w <= 0 || rect.h <= 0 || source.width <= 0 || source.height <= 0)
        return;
    if (source.width != sourceW_ || source.height != sourceH_ || rect.w != w_ || rect.h != h_) {
        sourceW_ = source.width;
        sourceH_ = source.height;
        w_ = rect.w;
        h_ = rect.h;
        columns_ = Taps(sourceW_, w_);
        rows_ = Taps(sourceH_, h_);
        line0_.resize(size_t(w_));
        line1_.resize(size_t(w_));
    }
    // Reset on each call, because the picture's pixels may have changed while its size did not.
    int have0 = -1, have1 = -1; // the source rows now in line0_ and line1_
    for (int y = 0; y < h_; ++y) {
        const Tap& t = rows_[size_t(y)];
        if (have0 != t.a) {
            // Going down, the lower row of one blend becomes the upper row of the next, so
            // swapping the buffers saves stretching it again.
            if (have1 == t.a) {
                std::swap(line0_, line1_);
                std::swap(have0, have1);
            } else {
                ScaleRow(source, t.a, line0_);
                have0 = t.a;
            }
        }
        // The pitch counts pixels, not bytes. Nothing is clipped here: the rectangle must lie
        // within the surface.
        uint32_t* out = surface + size_t(rect.y + y) * size_t(pitch) + size_t(rect.x);
        if (t.weight == 0) {
            std::memcpy(out, line0_.data(), size_t(w_) * 4);
            continue;
        }
        if (have1 != t.b) {
            ScaleRow(source, t.b, line1_);
            have1 = t.b;
        }
        for (int x = 0; x < w_; ++x)
            out[x] = Blend(line0_[size_t(x)], line1_[size_t(x)], t.weight);
    }
}

} // namespace blx
