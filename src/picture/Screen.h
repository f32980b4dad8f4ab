// What changed on the screen since the picture last shown, and that picture: the graphics mode's
// 320 x 200 colour indices, or the 80 x 25 text screen (640 x 400, each ROM character row twice),
// through 256 colours; the text screen drawn in 0xRRGGBB at once, the graphics screen read as its
// indices and coloured only where asked for. Video memory is written behind the host's back, so changes
// are found by comparing with a copy of what was last shown, in tiles of 8 x 4 pixels (eight character
// cells of a text row), gathered into boxes. New colours, a new mode or a new visible height change the
// whole picture. No PC and no SDL here: the window, the intro player and the browser page share it.
#pragma once
#include "picture/Image.h"
#include "picture/Layout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace blx {

// 256 colours as 0xRRGGBB.
using Colours = std::array<uint32_t, 256>;

// 256 colours from three 6-bit DAC levels each.
Colours ColoursOfDac(const std::array<std::array<uint8_t, 3>, 256>& dac);

// The screen at one moment.
struct ScreenState
{
    enum Kind : uint8_t
    {
        Graphics, // `memory`: 320 x 200 colour indices; rows from `rows` down are black
        Text      // `memory`: 80 x 25 cells of character and attribute; `font`: 256 x 8 rows of bits
    } kind = Graphics;
    const uint8_t* memory = nullptr;
    const uint8_t* font = nullptr;
    Colours colours{};
    int rows = 200;
    // Moves on whenever `memory` may have changed (the PC's count of its screen writes); 0: not
    // known, so the memory is compared at every update.
    uint64_t writes = 0;
    // Where set, the colours are these DAC entries (and `colours` is not used); `palette` moves on
    // whenever they may have changed (the PC's count of its DAC changes), so an update at the same
    // count need not make them again; 0: not known, so they are made at every update.
    const std::array<std::array<uint8_t, 3>, 256>* dac = nullptr;
    uint64_t palette = 0;
};

// The graphics screen of `pixels` (320 x 200 colour indices, rows from `rows` down black) in colours of
// 8-bit red, green and blue levels, as a picture player outside the PC gives them.
ScreenState GraphicsScreen(const uint8_t* pixels, int rows,
                           const std::array<std::array<uint8_t, 3>, 256>& rgb);

struct Size
{
    int w = 0, h = 0;
};

// A step of a grid's bytes in which two grids differ: where it starts, and which of its bytes differ,
// as bits (byte at + k is bit k % 64 of bits[k / 64]).
struct DifferingStep
{
    static constexpr int Bytes = 128;
    using Bits = std::array<uint64_t, Bytes / 64>;
    int at;
    Bits bits;
};

// The boxes (in bytes of a `width` x `height` grid) where `now` differs from `before`, found in tiles
// of `tile` (a power of two wide): the runs of changed tiles along each row of tiles, a run under one of the
// same span joined to it. More than `maxBoxes` runs: each row of tiles from its first to its last changed
// tile; still more: the neighbours whose joined box adds the least area are joined. Each box is then shrunk
// to the bytes in it that differ.
class ChangedBoxFinder
{
public:
    // The boxes, valid until the next call. The finder keeps its working memory from one call to the
    // next, so that a frame allocates nothing.
    std::vector<Rect>& Find(const uint8_t* now, const uint8_t* before, int width, int height, Size tile,
                            size_t maxBoxes);

private:
    // The first and last marked tile of a row of tiles; none when first > last.
    struct Span
    {
        int first, last;
    };
    static constexpr Span Unmarked{INT_MAX, -1};
    // The bounds of a tile's differing bytes, in bytes of the grid: x0..x1, y0..y1. A tile without
    // any has bounds that widen none when joined.
    struct Bounds
    {
        int x0, x1, y0, y1;
    };
    static constexpr Bounds Unchanged{INT_MAX, -1, INT_MAX, -1};
    static bool Marked(const Bounds& b) { return b.x1 >= 0; }
    static Bounds Joined(const Bounds& a, const Bounds& b)
    {
        return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1)};
    }
    // The boxes of the marked tiles, in tiles.
    void JoinMarks(bool bands);

    int tilesX_ = 0, tilesY_ = 0;
    std::vector<DifferingStep> steps_; // the steps of the grid that differ
    std::vector<Bounds> marks_;        // each tile's; all Unchanged between calls
    std::vector<Span> spans_;
    std::vector<int> marked_;         // the tile rows with marks, top to bottom
    std::vector<size_t> open_, next_; // boxes that end at the tile row above, and at this one
    std::vector<Rect> boxes_;
};

class ScreenPicture
{
public:
    // Brings the picture up to date with `state`; returns the boxes of the picture (in its pixels)
    // that changed, empty when nothing did. The first update, and `whole`, change the whole picture.
    const std::vector<Rect>& Update(const ScreenState& state, bool whole = false);
    // The picture for the scaler: a graphics screen as its colour indices, valid until the next update.
    PictureView View() const;
    // The picture in 0xRRGGBB. A graphics screen's is coloured here, in the boxes changed since it was
    // last asked for: a window that only scales the view never colours it at all.
    const Picture& Current() const;
    // The box of the whole picture.
    Rect Whole() const { return {0, 0, picture_.width, picture_.height}; }

    static constexpr size_t MaxBoxes = 128;

private:
    // The box of text cells from `state` in colours_.
    void DrawText(const ScreenState& state, const Rect& cellBox);
    // Whether `state`'s colours differ from colours_, which then takes them.
    bool TakeColours(const ScreenState& state);

    bool valid_ = false;
    ScreenState::Kind kind_ = ScreenState::Graphics;
    int rows_ = 0;
    Colours colours_{};
    uint64_t palette_ = 0; // the state's count of DAC changes that colours_ was made at
    std::vector<uint8_t> shown_;
    mutable Picture picture_;
    mutable std::vector<Rect> uncoloured_; // a graphics picture's boxes not yet coloured into picture_
    std::vector<Rect> boxes_;
    ChangedBoxFinder finder_;
    uint64_t writes_ = 0; // the state's count of writes at the last update
};

} // namespace blx
