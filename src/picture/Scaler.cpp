#include "picture/Scaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace blx {
namespace {

// c0 and c1 mixed by weight/256 of c1; exactly c0 at weight 0 and where the two are the same. No
// branches, so the row loops vectorise.
inline uint32_t Blend(uint32_t c0, uint32_t c1, uint32_t weight)
{
    const uint32_t w0 = 256 - weight;
    const uint32_t rb = ((c0 & 0xFF00FF) * w0 + (c1 & 0xFF00FF) * weight) >> 8 & 0xFF00FF;
    const uint32_t g = ((c0 & 0x00FF00) * w0 + (c1 & 0x00FF00) * weight) >> 8 & 0x00FF00;
    return rb | g;
}

// A row of pixels mixed as Blend does, channel by channel.
void BlendRow(const uint32_t* row0, const uint32_t* row1, uint32_t* out, int n, uint32_t weight)
{
    const auto* a = reinterpret_cast<const uint8_t*>(row0);
    const auto* b = reinterpret_cast<const uint8_t*>(row1);
    auto* o = reinterpret_cast<uint8_t*>(out);
    const uint16_t w0 = uint16_t(256 - weight), w1 = uint16_t(weight);
    for (size_t i = 0; i < size_t(n) * 4; ++i)
        o[i] = uint8_t(uint16_t(a[i] * w0 + b[i] * w1) >> 8);
}

// A source row of 0xRRGGBB pixels, and one of colour indices looked up on the way. [s] gives pixel s.
struct ColourRow
{
    const uint32_t* in;
    uint32_t operator[](int s) const { return in[s]; }
};
struct IndexRow
{
    const uint8_t* in;
    const uint32_t* colours;
    uint32_t operator[](int s) const { return colours[in[s]]; }
};

// The rows of a picture of each kind; an index row from `coloured` down reads no colours but black.
struct ColourRows
{
    const uint32_t* pixels;
    int width;
    using Row = ColourRow;
    Row operator[](int y) const { return {pixels + size_t(y) * size_t(width)}; }
};
constexpr std::array<uint32_t, 256> AllBlack{};
struct IndexRows
{
    const uint8_t* indices;
    const uint32_t* colours;
    int width, coloured;
    using Row = IndexRow;
    Row operator[](int y) const
    {
        return {indices + size_t(y) * size_t(width), y < coloured ? colours : AllBlack.data()};
    }
};

// The source pixels of a repeated row: one row's, or two rows' mixed by a weight. One() gives pixel s.
template <class Row> struct Plain
{
    Row in;
    uint32_t One(int s) const { return in[s]; }
};
template <class Row> struct Mixed
{
    Row a, b;
    uint32_t weight;
    uint32_t One(int s) const { return Blend(a[s], b[s], weight); }
};

// Each source pixel of [s0, s1) as N output pixels, from out[0] on, in `rows` rows `pitch` pixels
// apart. The rows a source row is repeated over are written at once, not copied from the first; two
// rows mixed are mixed on the way, not into a row of their own first.
template <int N, class Source>
void Repeat(const Source& in, int s0, int s1, uint32_t* out, int rows, size_t pitch)
{
    for (int s = s0; s < s1; ++s, out += N) {
        const uint32_t pixel = in.One(s); // once: for all the compiler knows, the stores could change it
        uint32_t* row = out;
        for (int r = 0; r < rows; ++r, row += pitch)
            for (int k = 0; k < N; ++k)
                row[k] = pixel;
    }
}

// The whole factors that have a loop of their own.
constexpr int MinRepeat = 2, MaxRepeat = 6;
// The most bytes of a row stored to each of the rows that repeat it rather than copied to them.
constexpr size_t ShortRow = 1024;

// Output pixels [x0, x1) of a row of whole factor `factor` (MinRepeat..MaxRepeat; x0 and x1 multiples
// of it), each source pixel repeated, into out[0, x1 - x0) of `rows` rows `pitch` pixels apart.
template <class Source>
void RepeatRow(int factor, const Source& in, int x0, int x1, uint32_t* out, int rows = 1, size_t pitch = 0)
{
    switch (factor) {
    case 2:
        return Repeat<2>(in, x0 / 2, x1 / 2, out, rows, pitch);
    case 3:
        return Repeat<3>(in, x0 / 3, x1 / 3, out, rows, pitch);
    case 4:
        return Repeat<4>(in, x0 / 4, x1 / 4, out, rows, pitch);
    case 5:
        return Repeat<5>(in, x0 / 5, x1 / 5, out, rows, pitch);
    default:
        return Repeat<6>(in, x0 / 6, x1 / 6, out, rows, pitch);
    }
}

} // namespace

std::vector<Scaler::Tap> Scaler::Taps(int sourceSize, int size)
{
    // Sample the picture enlarged by the whole factor n at each output pixel's centre, linearly
    // between the two nearest enlarged pixels: only where those belong to two source pixels is
    // anything blended.
    const int n = std::max(1, size / sourceSize);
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
        if (t.weight == 256)
            t = {t.b, t.b, 0};
        if (t.weight == 0)
            t.b = t.a;
    }
    return taps;
}

void Scaler::Axis::Set(int sourceSize, int size)
{
    taps = Taps(sourceSize, size);
    const int whole = size > 0 && size % sourceSize == 0 ? size / sourceSize : 0;
    factor = whole >= MinRepeat && whole <= MaxRepeat ? whole : 0;
    enlarged = size >= sourceSize;
    first.assign(size_t(sourceSize), size);
    end.assign(size_t(sourceSize), 0);
    from.resize(size_t(size));
    blended.clear();
    for (int i = 0; i < size; ++i) {
        from[size_t(i)] = taps[size_t(i)].a;
        if (taps[size_t(i)].weight != 0)
            blended.push_back(i);
    }
    same.assign(size_t(size), 1);
    for (int i = size - 2; i >= 0; --i) {
        const Tap &t = taps[size_t(i)], &next = taps[size_t(i + 1)];
        if (t.weight == 0 && next.weight == 0 && t.a == next.a)
            same[size_t(i)] = same[size_t(i + 1)] + 1;
    }
    for (int i = 0; i < size; ++i)
        for (const int s : {taps[size_t(i)].a, taps[size_t(i)].b}) {
            first[size_t(s)] = std::min(first[size_t(s)], i);
            end[size_t(s)] = std::max(end[size_t(s)], i + 1);
        }
}

void Scaler::Prepare(const PictureView& source, const Rect& rect)
{
    if (source.width == sourceW_ && source.height == sourceH_ && rect.w == w_ && rect.h == h_)
        return;
    sourceW_ = source.width;
    sourceH_ = source.height;
    w_ = rect.w;
    h_ = rect.h;
    columns_.Set(sourceW_, w_);
    rows_.Set(sourceH_, h_);
    line0_.resize(size_t(w_));
    line1_.resize(size_t(w_));
}

template <class Row> void Scaler::ScaleRow(const Row& in, int x0, int x1, uint32_t* out) const
{
    // A width of whole factors: each pixel repeated, without looking up where each output pixel is
    // from (x0 and x1 are then multiples of the factor).
    if (columns_.factor != 0)
        return RepeatRow(columns_.factor, Plain<Row>{in}, x0, x1, out + x0);
    // Every pixel from its first source pixel, then the few blended ones mixed.
    const int* from = columns_.from.data();
    for (int x = x0; x < x1; ++x)
        out[x] = in[from[x]];
    const auto& blended = columns_.blended;
    for (auto i = std::lower_bound(blended.begin(), blended.end(), x0); i != blended.end() && *i < x1; ++i) {
        const Tap& t = columns_.taps[size_t(*i)];
        out[*i] = Blend(in[t.a], in[t.b], uint32_t(t.weight));
    }
}

Rect Scaler::OutputOf(const PictureView& source, const Rect& rect, const Rect& box)
{
    if (rect.w <= 0 || rect.h <= 0 || source.width <= 0 || source.height <= 0)
        return {};
    const int bx0 = std::max(box.x, 0), by0 = std::max(box.y, 0);
    const int bx1 = std::min(box.x + box.w, source.width), by1 = std::min(box.y + box.h, source.height);
    if (bx0 >= bx1 || by0 >= by1)
        return {};
    Prepare(source, rect);
    const auto [x0, x1] = columns_.Readers(bx0, bx1);
    const auto [y0, y1] = rows_.Readers(by0, by1);
    if (x0 >= x1 || y0 >= y1)
        return {};
    return {rect.x + x0, rect.y + y0, x1 - x0, y1 - y0};
}

std::pair<int, int> Scaler::Axis::Readers(int s0, int s1) const
{
    // Each source pixel's readers are one run of output pixels, and the runs move on with the pixels;
    // when the picture is enlarged every pixel has readers, so the first and last pixel bound them.
    if (enlarged)
        return {first[size_t(s0)], end[size_t(s1 - 1)]};
    int o0 = int(from.size()), o1 = 0;
    for (int s = s0; s < s1; ++s) {
        o0 = std::min(o0, first[size_t(s)]);
        o1 = std::max(o1, end[size_t(s)]);
    }
    return {o0, o1};
}

Rect Scaler::Draw(const PictureView& source, uint32_t* surface, int pitch, const Rect& rect, const Rect& box)
{
    const Rect out = OutputOf(source, rect, box);
    if (out.w > 0 && out.h > 0)
        DrawOutput(source, rect, out, surface + size_t(out.y) * size_t(pitch) + size_t(out.x), pitch);
    return out;
}

void Scaler::DrawOutput(const PictureView& source, const Rect& rect, const Rect& out, uint32_t* to, int pitch)
{
    const int x0 = out.x - rect.x, x1 = x0 + out.w;
    const int y0 = out.y - rect.y, y1 = y0 + out.h;
    if (source.pixels)
        DrawOutput(ColourRows{source.pixels, source.width}, x0, x1, y0, y1, to, pitch);
    else
        DrawOutput(IndexRows{source.indices, source.colours, source.width, source.coloured}, x0, x1, y0, y1,
                   to, pitch);
}

template <class Rows>
void Scaler::DrawOutput(const Rows& source, int x0, int x1, int y0, int y1, uint32_t* to, int pitch)
{
    using Row = typename Rows::Row;
    const size_t bytes = size_t(x1 - x0) * 4;
    int have0 = -1, have1 = -1; // the source rows now in line0_ and line1_
    for (int y = y0; y < y1; ++y) {
        const Tap& t = rows_.taps[size_t(y)];
        uint32_t* line = to + size_t(y - y0) * size_t(pitch);
        if (const int f = columns_.factor; f != 0) {
            if (t.weight == 0) {
                // Each pixel repeated straight into the output, in every row that shows the same
                // source row unblended. A short row is stored to each of them at once, where copying
                // it would cost a call a row; a long one is copied from the first, as a copy writes
                // whole lines of the cache without reading them first.
                const int rows = std::min(rows_.same[size_t(y)], y1 - y);
                const Plain<Row> in{source[t.a]};
                if (bytes <= ShortRow) {
                    RepeatRow(f, in, x0, x1, line, rows, size_t(pitch));
                } else {
                    RepeatRow(f, in, x0, x1, line);
                    for (int r = 1; r < rows; ++r)
                        std::memcpy(line + size_t(r) * size_t(pitch), line, bytes);
                }
                y += rows - 1;
                continue;
            }
            // Mixing two rows and repeating their pixels can be done in either order: mixed first,
            // a factor fewer pixels are mixed.
            RepeatRow(f, Mixed<Row>{source[t.a], source[t.b], uint32_t(t.weight)}, x0, x1, line);
            continue;
        }
        if (have0 != t.a) {
            if (have1 == t.a) {
                std::swap(line0_, line1_);
                std::swap(have0, have1);
            } else {
                ScaleRow(source[t.a], x0, x1, line0_.data());
                have0 = t.a;
            }
        }
        if (t.weight == 0) {
            std::memcpy(line, line0_.data() + x0, bytes);
            continue;
        }
        if (have1 != t.b) {
            ScaleRow(source[t.b], x0, x1, line1_.data());
            have1 = t.b;
        }
        BlendRow(line0_.data() + x0, line1_.data() + x0, line, x1 - x0, uint32_t(t.weight));
    }
}

void Scaler::Draw(const PictureView& source, uint32_t* surface, int pitch, const Rect& rect)
{
    Draw(source, surface, pitch, rect, {0, 0, source.width, source.height});
}

} // namespace blx
