#include "picture/Scaler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Four pixels of each of two rows mixed as Blend does, channel by channel in 16 bits (the same values:
// each channel of Blend is (c0 * (256 - weight) + c1 * weight) >> 8).
struct Mixer
{
    __m128i zero = _mm_setzero_si128(), v0, v1;
    explicit Mixer(uint32_t weight)
        : v0(_mm_set1_epi16(short(256 - weight))), v1(_mm_set1_epi16(short(weight)))
    {}
    // The low eight channels of p and q.
    __m128i Low(__m128i p, __m128i q) const
    {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), v0),
                                            _mm_mullo_epi16(_mm_unpacklo_epi8(q, zero), v1)),
                              8);
    }
    __m128i Four(__m128i p, __m128i q) const
    {
        return _mm_packus_epi16(Low(p, q), Low(_mm_unpackhi_epi64(p, p), _mm_unpackhi_epi64(q, q)));
    }
};

inline __m128i Load(const uint32_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// A row of pixels mixed as Blend does: four pixels a step where the machine has 128-bit vectors, then
// two, then one. Spelled out rather than left to the compiler, whose loop kept the weight in memory
// and reloaded it wider than it stored it, a stall in every short row.
void BlendRow(const uint32_t* row0, const uint32_t* row1, uint32_t* out, int n, uint32_t weight)
{
    int x = 0;
#if defined(__SSE2__)
    const Mixer mix(weight);
    for (; x + 4 <= n; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mix.Four(Load(row0 + x), Load(row1 + x)));
    if (x + 2 <= n) {
        const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + x));
        const __m128i q = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + x));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(mix.Low(p, q), mix.zero));
        x += 2;
    }
#endif
    const auto* a = reinterpret_cast<const uint8_t*>(row0);
    const auto* b = reinterpret_cast<const uint8_t*>(row1);
    auto* o = reinterpret_cast<uint8_t*>(out);
    const uint16_t w0 = uint16_t(256 - weight), w1 = uint16_t(weight);
    for (size_t i = size_t(x) * 4; i < size_t(n) * 4; ++i)
        o[i] = uint8_t(uint16_t(a[i] * w0 + b[i] * w1) >> 8);
}

// A source row of 0xRRGGBB pixels, and one of colour indices looked up on the way. [s] gives pixel s,
// Four(s) pixels s..s+3 in a vector where the machine has them.
struct ColourRow
{
    const uint32_t* in;
    uint32_t operator[](int s) const { return in[s]; }
#if defined(__SSE2__)
    __m128i Four(int s) const
    {
        return Load(in + s);
    }
#endif
};
struct IndexRow
{
    const uint8_t* in;
    const uint32_t* colours;
    uint32_t operator[](int s) const { return colours[in[s]]; }
#if defined(__SSE2__)
    __m128i Four(int s) const
    {
        uint32_t four;
        std::memcpy(&four, in + s, 4);
        const __m128i lo = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(colours[four & 0xFF])),
                                              _mm_cvtsi32_si128(int(colours[four >> 8 & 0xFF])));
        const __m128i hi = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(colours[four >> 16 & 0xFF])),
                                              _mm_cvtsi32_si128(int(colours[four >> 24])));
        return _mm_unpacklo_epi64(lo, hi);
    }
#endif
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

// The source pixels of a repeated row: one row's, or two rows' mixed by a weight. Four() gives pixels
// s..s+3 in a vector where the machine has them, One() pixel s.
template <class Row> struct Plain
{
    Row in;
#if defined(__SSE2__)
    __m128i Four(int s) const
    {
        return in.Four(s);
    }
#endif
    uint32_t One(int s) const
    {
        return in[s];
    }
};
template <class Row> struct Mixed
{
    Row a, b;
    uint32_t weight;
#if defined(__SSE2__)
    Mixer mix{weight};
    __m128i Four(int s) const
    {
        return mix.Four(a.Four(s), b.Four(s));
    }
#endif
    uint32_t One(int s) const
    {
        return Blend(a[s], b[s], weight);
    }
};

#if defined(__SSE2__)
// Output lanes 4K..4K+3 of four pixels each repeated N times.
template <int N, int K> inline __m128i Lanes(__m128i v)
{
    constexpr int a = 4 * K / N, b = (4 * K + 1) / N, c = (4 * K + 2) / N, d = (4 * K + 3) / N;
    return _mm_shuffle_epi32(v, a | b << 2 | c << 4 | d << 6);
}
#endif

// Each source pixel of [s0, s1) as N output pixels, from out[0] on, in `rows` rows `pitch` pixels
// apart. The rows a source row is repeated over are written at once, not copied from the first; two
// rows mixed are mixed on the way, not into a row of their own first.
template <int N, class Source>
void Repeat(const Source& in, int s0, int s1, uint32_t* out, int rows, size_t pitch)
{
#if defined(__SSE2__)
    // Four pixels at a time, as N shuffles of them and N stores to each row. A stretch that is not
    // a multiple of four ends with the four that end it, some of them stored twice: at the edge of a
    // box, where most stretches are short, that is cheaper than going on one by one.
    const auto four = [&](int s) {
        const __m128i v = in.Four(s);
        uint32_t* row = out + size_t(s - s0) * N;
        for (int r = 0; r < rows; ++r, row += pitch)
            [&]<int... K>(std::integer_sequence<int, K...>)
            {
                (_mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * K), Lanes<N, K>(v)), ...);
            }
        (std::make_integer_sequence<int, N>{});
    };
    if (s1 - s0 >= 4) {
        int s = s0;
        for (; s + 4 <= s1; s += 4)
            four(s);
        if (s < s1)
            four(s1 - 4);
        return;
    }
    // Fewer than four: taken from the four that end at s1 (made at once, two rows mixed by the
    // vector arithmetic), each as N copies in a store of four and one of what is left. A stretch at
    // the very start of its row has no such four.
    if (s1 >= 4) {
        alignas(16) uint32_t last[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(last), in.Four(s1 - 4));
        for (int s = s0; s < s1; ++s) {
            const __m128i v = _mm_set1_epi32(int(last[s - (s1 - 4)]));
            uint32_t* row = out + size_t(s - s0) * N;
            for (int r = 0; r < rows; ++r, row += pitch) {
                if constexpr (N >= 4)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), v);
                if constexpr (N % 4 >= 2)
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(row + N / 4 * 4), v);
                if constexpr (N % 2 == 1)
                    row[N - 1] = uint32_t(_mm_cvtsi128_si32(v));
            }
        }
        return;
    }
#endif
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
