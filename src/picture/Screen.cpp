#include "picture/Screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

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

uint64_t Word(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The comparison of a whole grid goes in steps of this many bytes.
constexpr int Step = DifferingStep::Bytes;

// The bytes of [at, at + n) (n at most Step) where `a` and `b` differ, as bits: byte at + k is bit
// k % 64 of word k / 64.
inline DifferingStep::Bits DifferingBytes(const uint8_t* a, const uint8_t* b, int at, int n)
{
    DifferingStep::Bits bits{};
    for (int k = 0; k < n; ++k)
        if (a[at + k] != b[at + k])
            bits[size_t(k / 64)] |= uint64_t(1) << (k % 64);
    return bits;
}

// The steps of [0, whole) (a multiple of Step) in which `a` and `b` differ, from `out` on; returns one
// past the last. No step ends the loop, so the pass runs at the speed of the cache; a step that differs
// has its bytes compared at once, while they are at hand. (A branch on the rare difference costs less
// than always storing and moving on by the test's result, which makes each store wait for the test.)
DifferingStep* DifferingStepsOf(const uint8_t* a, const uint8_t* b, int whole, DifferingStep* out)
{
    for (int i = 0; i < whole; i += Step) {
        uint64_t differ = 0;
        for (int k = 0; k < Step; k += 8)
            differ |= Word(a + i + k) ^ Word(b + i + k);
        if (differ != 0)
            *out++ = {i, DifferingBytes(a, b, i, Step)};
    }
    return out;
}

// The steps of [0, bytes) in which `a` and `b` differ (the last step may be short), from `out` on,
// which has room for one per step; returns one past the last.
DifferingStep* DifferingSteps(const uint8_t* a, const uint8_t* b, int bytes, DifferingStep* out)
{
    const int whole = bytes - bytes % Step;
    out = DifferingStepsOf(a, b, whole, out);
    if (whole < bytes)
        if (const auto bits = DifferingBytes(a, b, whole, bytes - whole); bits != decltype(bits){})
            *out++ = {whole, bits};
    return out;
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

// n colour indices through the colours.
void ColourRow(const uint8_t* in, const uint32_t* colours, uint32_t* out, int n)
{
    for (int x = 0; x < n; ++x)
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
    // One pass over the grid finds the steps that hold a difference; at rest there are none, and
    // nothing more is set up.
    const int bytes = width * std::max(height, 0);
    steps_.resize(size_t(bytes / Step + 1));
    const DifferingStep* const stepsEnd = DifferingSteps(now, before, bytes, steps_.data());
    if (stepsEnd == steps_.data())
        return boxes_;
    const int tilesX = (width + tile.w - 1) / tile.w, tilesY = (height + tile.h - 1) / tile.h;
    const int shift = std::countr_zero(unsigned(tile.w));
    if (tilesX != tilesX_ || tilesY != tilesY_) {
        tilesX_ = tilesX;
        tilesY_ = tilesY;
        marks_.assign(size_t(tilesX) * size_t(tilesY), Unchanged);
        spans_.assign(size_t(tilesY), Unmarked);
    }
    // In each such step, the tiles that hold a difference are marked, and the bounds of their
    // differing bytes kept. The step's differing bytes come as bits; those of one row in one tile are a
    // run of them, whose lowest and highest bits are its bounds there. The steps only move on, so the
    // row and tile row of a difference are counted on, rather than divided out at each.
    const int tileBytes = width * tile.h;
    int tileRow = 0, ty = 0, row = 0, y = 0; // where p's tile row starts, which it is; p's row, likewise
    for (const DifferingStep* step = steps_.data(); step != stepsEnd; ++step)
        for (size_t word = 0; word < step->bits.size(); ++word) {
            const int base = step->at + 64 * int(word);
            for (uint64_t left = step->bits[word]; left != 0;) {
                const int p = base + std::countr_zero(left);
                if (p >= tileRow + tileBytes) {
                    do {
                        tileRow += tileBytes;
                        ++ty;
                    } while (p >= tileRow + tileBytes);
                    row = tileRow;
                    y = ty * tile.h;
                }
                while (p >= row + width) {
                    row += width;
                    ++y;
                }
                const int tx = (p - row) >> shift;
                const int end = std::min(row + std::min((tx + 1) << shift, width), base + 64) - base;
                const uint64_t run = end == 64 ? ~uint64_t(0) : (uint64_t(1) << end) - 1;
                const int last = base + 63 - std::countl_zero(left & run);
                left &= ~run;
                Bounds& bounds = marks_[size_t(ty) * size_t(tilesX) + size_t(tx)];
                if (!Marked(bounds)) {
                    Span& span = spans_[size_t(ty)];
                    if (span.first > span.last) // the first mark of its tile row
                        marked_.push_back(ty);
                    span.first = std::min(span.first, tx);
                    span.last = std::max(span.last, tx);
                }
                bounds = Joined(bounds, {p - row, last - row, y, y});
            }
        }

    JoinMarks(false);
    if (boxes_.size() > maxBoxes)
        JoinMarks(true);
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
    // Tiles to bytes, each box shrunk to the bounds of its tiles' differing bytes (an unmarked tile's
    // bounds widen none): a star of one pixel is drawn as one pixel, not as its tile.
    for (Rect& r : boxes_) {
        Bounds box = Unchanged;
        for (int ty = r.y; ty < r.y + r.h; ++ty)
            for (int tx = r.x; tx < r.x + r.w; ++tx) {
                box = Joined(box, marks_[size_t(ty) * size_t(tilesX) + size_t(tx)]);
            }
        r = {box.x0, box.y0, box.x1 - box.x0 + 1, box.y1 - box.y0 + 1};
    }
    // The marks are cleared for the next call where they were set.
    for (const int ty : marked_) {
        Span& span = spans_[size_t(ty)];
        std::fill_n(&marks_[size_t(ty) * size_t(tilesX) + size_t(span.first)], span.last - span.first + 1,
                    Unchanged);
        span = Unmarked;
    }
    marked_.clear();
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
        const Bounds* marks = &marks_[size_t(ty) * size_t(tilesX_)];
        next_.clear();
        for (int tx = span.first; tx <= span.last;) {
            if (!Marked(marks[tx])) {
                ++tx;
                continue;
            }
            int end = bands ? span.last + 1 : tx + 1;
            while (end <= span.last && Marked(marks[end]))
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

void ScreenPicture::DrawText(const ScreenState& state, const Rect& cells)
{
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
    if (graphics) {
        // Coloured when the picture is asked for; too many boxes waiting, and the whole of it is (and
        // once the whole is waiting, no box is added to it).
        boxes_.assign(cells.begin(), cells.end());
        const bool wholeWaiting = !uncoloured_.empty() && uncoloured_.front() == Whole();
        if (whole || wholeWaiting || uncoloured_.size() + boxes_.size() > MaxBoxes)
            uncoloured_.assign(1, Whole());
        else
            uncoloured_.insert(uncoloured_.end(), boxes_.begin(), boxes_.end());
    } else {
        uncoloured_.clear();
        picture_.pixels.resize(size_t(picture_.width) * size_t(picture_.height));
        for (const Rect& c : cells) {
            DrawText(state, c);
            boxes_.push_back({c.x * CellWidth, c.y * CellHeight, c.w * CellWidth, c.h * CellHeight});
        }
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

PictureView ScreenPicture::View() const
{
    if (kind_ == ScreenState::Text || !valid_)
        return picture_;
    return {GraphicsWidth, GraphicsHeight, shown_.data(), colours_.data(), rows_};
}

const Picture& ScreenPicture::Current() const
{
    if (uncoloured_.empty())
        return picture_;
    picture_.pixels.resize(size_t(GraphicsWidth) * size_t(GraphicsHeight));
    for (const Rect& box : uncoloured_)
        for (int y = box.y; y < box.y + box.h; ++y) {
            uint32_t* out = &picture_.pixels[size_t(y) * GraphicsWidth + size_t(box.x)];
            if (y >= rows_)
                std::fill_n(out, box.w, 0u);
            else
                ColourRow(&shown_[size_t(y) * GraphicsWidth + size_t(box.x)], colours_.data(), out, box.w);
        }
    uncoloured_.clear();
    return picture_;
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
