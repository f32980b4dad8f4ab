#include "host/Screen.h"

#include <algorithm>
#include <cstring>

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

} // namespace

Colours ColoursOfDac(const std::array<std::array<uint8_t, 3>, 256>& dac)
{
    Colours colours;
    for (size_t i = 0; i < 256; ++i)
        colours[i] = uint32_t(WidenLevel(dac[i][0])) << 16 | uint32_t(WidenLevel(dac[i][1])) << 8 |
                     WidenLevel(dac[i][2]);
    return colours;
}

std::vector<Rect> ChangedBoxes(const uint8_t* now, const uint8_t* before, int width, int height,
                               size_t maxBoxes)
{
    std::vector<Rect> boxes;
    bool open = false; // the last box takes the next changed row
    for (int y = 0; y < height; ++y) {
        const uint8_t* a = now + size_t(y) * size_t(width);
        const uint8_t* b = before + size_t(y) * size_t(width);
        if (std::memcmp(a, b, size_t(width)) == 0) {
            open = false;
            continue;
        }
        int x0 = 0, x1 = width;
        while (a[x0] == b[x0])
            ++x0;
        while (a[x1 - 1] == b[x1 - 1])
            --x1;
        const Rect row{x0, y, x1 - x0, 1};
        if (open)
            boxes.back() = Join(boxes.back(), row);
        else
            boxes.push_back(row);
        open = true;
    }
    // Join the neighbours whose joined box adds the least area, until few enough are left.
    while (boxes.size() > std::max<size_t>(maxBoxes, 1)) {
        size_t best = 0;
        long bestCost = 0;
        for (size_t i = 0; i + 1 < boxes.size(); ++i) {
            const long cost = Area(Join(boxes[i], boxes[i + 1])) - Area(boxes[i]) - Area(boxes[i + 1]);
            if (i == 0 || cost < bestCost) {
                best = i;
                bestCost = cost;
            }
        }
        boxes[best] = Join(boxes[best], boxes[best + 1]);
        boxes.erase(boxes.begin() + long(best) + 1);
    }
    return boxes;
}

void ScreenPicture::Draw(const ScreenState& state, const Rect& cells)
{
    if (state.kind == ScreenState::Graphics) {
        for (int y = cells.y; y < cells.y + cells.h; ++y) {
            const uint8_t* in = state.memory + size_t(y) * GraphicsWidth;
            uint32_t* out = &picture_.pixels[size_t(y) * GraphicsWidth];
            if (y >= state.rows) {
                std::fill(out + cells.x, out + cells.x + cells.w, 0u);
                continue;
            }
            for (int x = cells.x; x < cells.x + cells.w; ++x)
                out[x] = state.colours[in[x]];
        }
        return;
    }
    // Text: character and attribute per cell; foreground in the low four bits, background in the next
    // three (the top bit blinks, which a still picture does not show).
    for (int row = cells.y; row < cells.y + cells.h; ++row)
        for (int column = cells.x; column < cells.x + cells.w; ++column) {
            const uint8_t ch = state.memory[(row * TextColumns + column) * 2];
            const uint8_t attribute = state.memory[(row * TextColumns + column) * 2 + 1];
            const uint32_t fg = state.colours[attribute & 0x0F], bg = state.colours[(attribute >> 4) & 0x07];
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
    whole = whole || !valid_ || state.kind != kind_ || rows != rows_ || state.colours != colours_;

    boxes_.clear();
    std::vector<Rect> cells;
    if (whole) {
        picture_.width = graphics ? GraphicsWidth : TextColumns * CellWidth;
        picture_.height = graphics ? GraphicsHeight : TextRows * CellHeight;
        picture_.pixels.resize(size_t(picture_.width) * size_t(picture_.height));
        cells.push_back({0, 0, graphics ? GraphicsWidth : TextColumns, gridH});
    } else {
        cells = ChangedBoxes(state.memory, shown_.data(), gridW, gridH, MaxBoxes);
        if (!graphics)
            for (Rect& c : cells) { // bytes to whole cells
                const int x1 = (c.x + c.w + 1) / 2;
                c.x /= 2;
                c.w = x1 - c.x;
            }
    }
    ScreenState drawn = state;
    drawn.rows = rows;
    for (const Rect& c : cells) {
        Draw(drawn, c);
        boxes_.push_back(
            graphics ? c : Rect{c.x * CellWidth, c.y * CellHeight, c.w * CellWidth, c.h * CellHeight});
    }
    if (whole) {
        shown_.assign(state.memory, state.memory + bytes);
    } else {
        for (const Rect& c : cells) { // only the changed rows differ from the copy
            const size_t from = size_t(c.y) * size_t(gridW), to = size_t(c.y + c.h) * size_t(gridW);
            std::memcpy(shown_.data() + from, state.memory + from, to - from);
        }
    }
    valid_ = true;
    kind_ = state.kind;
    rows_ = rows;
    colours_ = state.colours;
    return boxes_;
}

} // namespace blx
