// Fits a picture into a rectangle of any size without uneven pixels: the picture is enlarged by the
// largest whole factors that fit (each pixel a sharp block), and only the remainder is smoothed, so a
// pixel edge may blend over one output pixel but no pixel comes out wider or taller than another.
// A part of the picture can be drawn alone: exactly the output pixels that depend on it are redrawn,
// with the values a whole redraw gives them.
#pragma once
#include "picture/Image.h"
#include "picture/Layout.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace blx {

class Scaler
{
public:
    // Draws `source` into the rectangle `rect` of a 0xRRGGBB surface with `pitch` pixels a row.
    void Draw(const PictureView& source, uint32_t* surface, int pitch, const Rect& rect);
    // Draws only the output pixels that depend on the source box `box`; returns them as a rectangle
    // of the surface (empty when the box is).
    Rect Draw(const PictureView& source, uint32_t* surface, int pitch, const Rect& rect, const Rect& box);
    // The output rectangle (in surface coordinates) that depends on the source box `box`.
    Rect OutputOf(const PictureView& source, const Rect& rect, const Rect& box);
    // Draws the output rectangle `out` (one OutputOf gave, or a band of its rows; not empty) into `to`,
    // which holds it from its top-left corner on, `pitch` pixels a row.
    void DrawOutput(const PictureView& source, const Rect& rect, const Rect& out, uint32_t* to, int pitch);

    // How one output pixel along an axis is made: from source pixel `a`, blended by weight/256 with `b`.
    struct Tap
    {
        int a = 0, b = 0, weight = 0;
    };
    // The taps of an axis of `sourceSize` pixels drawn over `size` output pixels.
    static std::vector<Tap> Taps(int sourceSize, int size);

private:
    // The taps of one axis, and for each source pixel the first and one past the last output pixel
    // that reads it; each output pixel's first source pixel, and the output pixels that blend.
    struct Axis
    {
        std::vector<Tap> taps;
        std::vector<int> first, end, from, blended;
        std::vector<int> same; // from each unblended output pixel on, how many show its source pixel so
        int factor = 0;        // the whole factor when the size is one with a loop of its own, else 0
        bool enlarged = false; // no smaller than the source: every source pixel has readers
        void Set(int sourceSize, int size);
        // The output pixels [first, end) that read source pixels [s0, s1) (not empty).
        std::pair<int, int> Readers(int s0, int s1) const;
    };
    void Prepare(const PictureView& source, const Rect& rect);
    // DrawOutput and one row's pixels scaled, for the rows of a source kind: colours, or indices.
    template <class Rows>
    void DrawOutput(const Rows& source, int x0, int x1, int y0, int y1, uint32_t* to, int pitch);
    template <class Row> void ScaleRow(const Row& in, int x0, int x1, uint32_t* out) const;

    int sourceW_ = 0, sourceH_ = 0, w_ = 0, h_ = 0;
    Axis columns_, rows_;
    std::vector<uint32_t> line0_, line1_; // scaled rows
};

} // namespace blx
