// Fits a picture into a rectangle of any size without uneven pixels: the picture is enlarged by the
// largest whole factors that fit (each pixel a sharp block), and only the remainder is smoothed, so a
// pixel edge may blend over one output pixel but no pixel comes out wider or taller than another.
#pragma once
#include "host/Layout.h"
#include "host/Picture.h"

#include <cstdint>
#include <vector>

namespace blx {

class Scaler
{
public:
    // Draws `source` into the rectangle `rect` of a 0xRRGGBB surface with `pitch` pixels a row.
    void Draw(const Picture& source, uint32_t* surface, int pitch, const Rect& rect);

    // How one output pixel along an axis is made: from source pixel `a`, blended by weight/256 with `b`.
    struct Tap
    {
        int a = 0, b = 0, weight = 0;
    };
    // The taps of an axis of `sourceSize` pixels drawn over `size` output pixels.
    static std::vector<Tap> Taps(int sourceSize, int size);

private:
    void ScaleRow(const Picture& source, int row, std::vector<uint32_t>& out) const;

    int sourceW_ = 0, sourceH_ = 0, w_ = 0, h_ = 0;
    std::vector<Tap> columns_, rows_;
    std::vector<uint32_t> line0_, line1_;
};

} // namespace blx
