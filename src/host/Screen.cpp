#include "host/Screen.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace blx {
namespace {

constexpr int GraphicsWidth = 320, GraphicsHeight = 200;
constexpr int TextColumns = 80, TextRows = 25;
constexpr int CellWidth = 8, CellHeight = 16; // each ROM character row shown twice

Rect Join(const Rect& a, const Rect& b)
{
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long Area(const Rect& r)
{
    return long(r.w) * r.h;
}

// The byte of a machine word, counted from its first byte in memory, where two words first (or last)
// differ; they differ.
int FirstByteOf(uint64_t difference)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(difference) / 8;
    else
        return std::countl_zero(difference) / 8;
}
int LastByteOf(uint64_t difference)
{
    if constexpr (std::endian::native == std::endian::little)
        return 7 - std::countl_zero(difference) / 8;
    else
        return 7 - std::countr_zero(difference) / 8;
}

uint64_t Word(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The first byte in [from, to), a short stretch such as a tile's row, where `a` and `b` differ, or
// `to`: eight at a time, then one.
inline int FirstDifferenceNear(const uint8_t* a, const uint8_t* b, int from, int to)
{
    int i = from;
    for (; i + 8 <= to; i += 8)
        if (const uint64_t d = Word(a + i) ^ Word(b + i))
            return i + FirstByteOf(d);
    for (; i < to; ++i)
        if (a[i] != b[i])
            return i;
    return to;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The first 128-byte step from `i` on in which `a` and `b` differ (or the last whole one before
// `to`), in 256-bit vectors: a frame's comparison runs at the speed of the cache, not of the loop.
__attribute__((target("avx2"))) int FirstDifferentStep(const uint8_t* a, const uint8_t* b, int i, int to)
{
    for (; i + 128 <= to; i += 128) {
        __m256i differ = _mm256_setzero_si256();
        for (int k = 0; k < 128; k += 32)
            differ = _mm256_or_si256(
                differ, _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + k)),
                                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + k))));
        if (!_mm256_testz_si256(differ, differ))
            break;
    }
    return i;
}
const bool HasAvx2 = [] {
    __builtin_cpu_init(); // made ready before this runs at start-up
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The first byte in [from, to), a long stretch, where `a` and `b` differ, or `to`: 128 bytes a step
// where the machine has 256-bit vectors, 64 where it has 128-bit ones (four loads and one test of each
// side), then as a short stretch.
int FirstDifferenceFar(const uint8_t* a, const uint8_t* b, int from, int to)
{
    int i = from;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (HasAvx2 && to - i >= 256)
        i = FirstDifferentStep(a, b, i, to);
#endif
#if defined(__SSE2__)
    const auto same = [&](int at) {
        const auto equal = [&](int k) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at + k)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at + k)));
        };
        return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(equal(0), equal(16)),
                                               _mm_and_si128(equal(32), equal(48)))) == 0xFFFF;
    };
    while (i + 64 <= to && same(i))
        i += 64;
#endif
    return FirstDifferenceNear(a, b, i, to);
}

// The first byte in [from, to) where `a` and `b` differ, or `to`. A stretch of a few tiles, as most
// rows of a box are, is searched inline: a call would cost more than the search.
inline int FirstDifference(const uint8_t* a, const uint8_t* b, int from, int to)
{
    return to - from <= 64 ? FirstDifferenceNear(a, b, from, to) : FirstDifferenceFar(a, b, from, to);
}

// The last byte in [from, to), a short stretch, where `a` and `b` differ, or from - 1.
inline int LastDifference(const uint8_t* a, const uint8_t* b, int from, int to)
{
    int i = to;
    for (; i - 8 >= from; i -= 8)
        if (const uint64_t d = Word(a + i - 8) ^ Word(b + i - 8))
            return i - 8 + LastByteOf(d);
    for (; i > from; --i)
        if (a[i - 1] != b[i - 1])
            return i - 1;
    return from - 1;
}

// n bytes copied; a short stretch, as most rows of a changed box are, in two overlapping moves of a
// fixed size rather than a call.
inline void CopyBytes(const uint8_t* from, uint8_t* to, size_t n)
{
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
}

// n colour indices through the colours. Where the machine has 128-bit vectors, four pixels go in one
// store: a row of stores that miss the cache keeps four times as many lines in flight.
void ColourRow(const uint8_t* in, const uint32_t* colours, uint32_t* out, int n)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) {
        const __m128i lo = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(colours[in[x]])),
                                              _mm_cvtsi32_si128(int(colours[in[x + 1]])));
        const __m128i hi = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(colours[in[x + 2]])),
                                              _mm_cvtsi32_si128(int(colours[in[x + 3]])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi64(lo, hi));
    }
#endif
    for (; x < n; ++x)
        out[x] = colours[in[x]];
}

} // namespace

Colours ColoursOfDac(const std::array<std::array<uint8_t, 3>, 256>& dac)
{
    Colours colours;
    for (size_t i = 0; i < 256; ++i)
        colours[i] = uint32_t(WidenLevel(dac[i][0])) << 16 | uint32_t(WidenLevel(dac[i][1])) << 8 |
                     WidenLevel(dac[i][2]);
    return colours;
}

ScreenState GraphicsScreen(const uint8_t* pixels, int rows,
                           const std::array<std::array<uint8_t, 3>, 256>& rgb)
{
    ScreenState state;
    state.kind = ScreenState::Graphics;
    state.memory = pixels;
    state.rows = rows;
    for (size_t i = 0; i < 256; ++i)
        state.colours[i] = uint32_t(rgb[i][0]) << 16 | uint32_t(rgb[i][1]) << 8 | rgb[i][2];
    return state;
}

std::vector<Rect>& ChangedBoxFinder::Find(const uint8_t* now, const uint8_t* before, int width, int height,
                                          Size tile, size_t maxBoxes)
{
    boxes_.clear();
    // The common case of a picture at rest: one pass, and nothing set up.
    const int bytes = width * std::max(height, 0);
    int p = FirstDifference(now, before, 0, bytes);
    if (p == bytes)
        return boxes_;
    const int tilesX = (width + tile.w - 1) / tile.w, tilesY = (height + tile.h - 1) / tile.h;
    const int shift = std::countr_zero(unsigned(tile.w));
    if (tilesX != tilesX_ || tilesY != tilesY_) {
        tilesX_ = tilesX;
        tilesY_ = tilesY;
        marks_.assign(size_t(tilesX) * size_t(tilesY), 0);
        spans_.assign(size_t(tilesY), Unmarked);
    }
    // One pass over the grid, from each difference on to the next, marking the tiles that hold one.
    // From a difference the row is walked on while the next tile differs too, past the tiles marked
    // already without reading them; an unchanged tile ends the walk, and the scan jumps on from its end
    // at full speed. Which bytes of a box differ is found once the boxes are known. The scan only moves
    // on, so the tile row of p and then its row are counted on, rather than divided out at each
    // difference.
    const int tileBytes = width * tile.h;
    int tileRow = 0, ty = 0, row = 0; // where p's tile row starts, which it is, and where p's row starts
    while (p < bytes) {
        if (p >= tileRow + tileBytes) {
            do {
                tileRow += tileBytes;
                ++ty;
            } while (p >= tileRow + tileBytes);
            row = tileRow;
        }
        while (p >= row + width)
            row += width;
        const uint8_t *a = now + row, *b = before + row;
        uint8_t* marks = &marks_[size_t(ty) * size_t(tilesX)];
        int tx = (p - row) >> shift, end = 0;
        Span& span = spans_[size_t(ty)];
        if (span.first > span.last) // the first mark of its tile row
            marked_.push_back(ty);
        span.first = std::min(span.first, tx);
        for (;;) {
            marks[tx] = 1;
            while (tx + 1 < tilesX && marks[tx + 1])
                ++tx;
            end = std::min((tx + 1) << shift, width);
            if (end == width)
                break;
            const int next = std::min(end + tile.w, width);
            if (FirstDifferenceNear(a, b, end, next) == next) {
                end = next;
                break;
            }
            ++tx;
        }
        span.last = std::max(span.last, tx);
        p = FirstDifference(now, before, row + end, bytes);
    }

    JoinMarks(false);
    if (boxes_.size() > maxBoxes)
        JoinMarks(true);
    // The marks are cleared for the next call where they were set.
    for (const int ty : marked_) {
        Span& span = spans_[size_t(ty)];
        std::fill_n(&marks_[size_t(ty) * size_t(tilesX) + size_t(span.first)], span.last - span.first + 1, 0);
        span = Unmarked;
    }
    marked_.clear();
    // Still too many: join the neighbours whose joined box adds the least area.
    while (boxes_.size() > std::max<size_t>(maxBoxes, 1)) {
        size_t best = 0;
        long bestCost = 0;
        for (size_t i = 0; i + 1 < boxes_.size(); ++i) {
            const long cost = Area(Join(boxes_[i], boxes_[i + 1])) - Area(boxes_[i]) - Area(boxes_[i + 1]);
            if (i == 0 || cost < bestCost) {
                best = i;
                bestCost = cost;
            }
        }
        boxes_[best] = Join(boxes_[best], boxes_[best + 1]);
        boxes_.erase(boxes_.begin() + long(best) + 1);
    }
    // Tiles to bytes, each box shrunk to the bytes in it that differ: a star of one pixel is drawn as
    // one pixel, not as its tile.
    for (Rect& r : boxes_) {
        const int x0 = r.x << shift, x1 = std::min(width, (r.x + r.w) << shift);
        const int y0 = r.y * tile.h, y1 = std::min(height, (r.y + r.h) * tile.h);
        int left = x1, right = x0, top = y1, bottom = y0; // the differing bytes' bounds
        for (int y = y0; y < y1; ++y) {
            const uint8_t* a = now + size_t(y) * size_t(width);
            const uint8_t* b = before + size_t(y) * size_t(width);
            const int first = FirstDifference(a, b, x0, x1);
            if (first == x1)
                continue;
            left = std::min(left, first);
            // Only bytes past the bounds found so far can widen them.
            right = std::max(right, LastDifference(a, b, std::max(first, right), x1) + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
        r = {left, top, right - left, bottom - top};
    }
    return boxes_;
}

void ChangedBoxFinder::JoinMarks(bool bands)
{
    // Each tile row's runs of marked tiles (or, with `bands`, the one run from its first to its last);
    // a run under one of the same span in the row above extends its box. Only the tile rows with marks
    // are looked at; one without ends every box above it.
    boxes_.clear();
    open_.clear();
    int above = -1;
    for (const int ty : marked_) {
        if (ty != above + 1)
            open_.clear();
        above = ty;
        const Span span = spans_[size_t(ty)];
        const uint8_t* marks = &marks_[size_t(ty) * size_t(tilesX_)];
        next_.clear();
        for (int tx = span.first; tx <= span.last;) {
            if (!marks[tx]) {
                ++tx;
                continue;
            }
            int end = bands ? span.last + 1 : tx + 1;
            while (end <= span.last && marks[end])
                ++end;
            const auto over = std::find_if(open_.begin(), open_.end(), [&](size_t i) {
                return boxes_[i].x == tx && boxes_[i].w == end - tx;
            });
            if (over != open_.end()) {
                ++boxes_[*over].h;
                next_.push_back(*over);
            } else {
                next_.push_back(boxes_.size());
                boxes_.push_back({tx, ty, end - tx, 1});
            }
            tx = end;
        }
        std::swap(open_, next_);
    }
}

void ScreenPicture::Draw(const ScreenState& state, int rows, const Rect& cells)
{
    if (state.kind == ScreenState::Graphics) {
        // The bounds in locals: for all the compiler knows, the stores could change them.
        const int x0 = cells.x, x1 = cells.x + cells.w;
        const uint32_t* colours = colours_.data();
        for (int y = cells.y; y < cells.y + cells.h; ++y) {
            const uint8_t* in = state.memory + size_t(y) * GraphicsWidth;
            uint32_t* out = &picture_.pixels[size_t(y) * GraphicsWidth];
            if (y >= rows) {
                std::fill(out + x0, out + x1, 0u);
                continue;
            }
            ColourRow(in + x0, colours, out + x0, x1 - x0);
        }
        return;
    }
    // Text: character and attribute per cell; foreground in the low four bits, background in the next
    // three (the top bit blinks, which a still picture does not show).
    for (int row = cells.y; row < cells.y + cells.h; ++row)
        for (int column = cells.x; column < cells.x + cells.w; ++column) {
            const uint8_t ch = state.memory[(row * TextColumns + column) * 2];
            const uint8_t attribute = state.memory[(row * TextColumns + column) * 2 + 1];
            const uint32_t fg = colours_[attribute & 0x0F], bg = colours_[(attribute >> 4) & 0x07];
            for (int y = 0; y < CellHeight; ++y) {
                const uint8_t bits = state.font[ch * 8 + y / 2];
                uint32_t* line = &picture_.pixels[size_t(row * CellHeight + y) * size_t(picture_.width) +
                                                  size_t(column * CellWidth)];
                for (int x = 0; x < CellWidth; ++x)
                    line[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
}

const std::vector<Rect>& ScreenPicture::Update(const ScreenState& state, bool whole)
{
    const bool graphics = state.kind == ScreenState::Graphics;
    const int gridW = graphics ? GraphicsWidth : TextColumns * 2,
              gridH = graphics ? GraphicsHeight : TextRows;
    const size_t bytes = size_t(gridW) * size_t(gridH);
    const int rows = graphics ? std::clamp(state.rows, 0, GraphicsHeight) : 0;
    const bool recoloured = TakeColours(state);
    whole = whole || !valid_ || state.kind != kind_ || rows != rows_ || recoloured;

    boxes_.clear();
    // Nothing written since the last update: nothing to compare.
    const bool unwritten = !whole && state.writes != 0 && state.writes == writes_;
    writes_ = state.writes;
    if (unwritten)
        return boxes_;
    Rect all{};
    std::span<Rect> cells;
    if (whole) {
        picture_.width = graphics ? GraphicsWidth : TextColumns * CellWidth;
        picture_.height = graphics ? GraphicsHeight : TextRows * CellHeight;
        picture_.pixels.resize(size_t(picture_.width) * size_t(picture_.height));
        all = {0, 0, graphics ? GraphicsWidth : TextColumns, gridH};
        cells = {&all, 1};
    } else {
        cells = finder_.Find(state.memory, shown_.data(), gridW, gridH, graphics ? Size{8, 4} : Size{16, 1},
                             MaxBoxes);
        if (!graphics)
            for (Rect& c : cells) { // bytes to whole cells
                const int x1 = (c.x + c.w + 1) / 2;
                c.x /= 2;
                c.w = x1 - c.x;
            }
    }
    for (const Rect& c : cells) {
        Draw(state, rows, c);
        boxes_.push_back(
            graphics ? c : Rect{c.x * CellWidth, c.y * CellHeight, c.w * CellWidth, c.h * CellHeight});
    }
    if (whole) {
        shown_.assign(state.memory, state.memory + bytes);
    } else {
        const int bytesPerCell = graphics ? 1 : 2;
        for (const Rect& c : cells) // only the changed bytes differ from the copy
            for (int y = c.y; y < c.y + c.h; ++y) {
                const size_t at = size_t(y) * size_t(gridW) + size_t(c.x * bytesPerCell);
                CopyBytes(state.memory + at, shown_.data() + at, size_t(c.w * bytesPerCell));
            }
    }
    valid_ = true;
    kind_ = state.kind;
    rows_ = rows;
    return boxes_;
}

bool ScreenPicture::TakeColours(const ScreenState& state)
{
    if (!state.dac) {
        const bool changed = state.colours != colours_;
        colours_ = state.colours;
        return changed;
    }
    // DAC entries unchanged since the colours were made from them: nothing to make or compare.
    if (valid_ && state.palette != 0 && state.palette == palette_)
        return false;
    palette_ = state.palette;
    const Colours colours = ColoursOfDac(*state.dac);
    const bool changed = colours != colours_;
    colours_ = colours;
    return changed;
}

} // namespace blx
