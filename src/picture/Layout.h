// Where the picture sits in the window's drawable pixels, for each scaling choice, and how a pointer
// position maps back to the mouse driver's 0..319, 0..199 through the same rectangle.
//   sharp    the largest 4:3 rectangle that fits, centred (each pixel of the 320 x 200 picture 1.2
//            times as high as wide); the scaler enlarges by whole factors and smooths the remainder
//   integer  whole factors only (pixels 1 to 1.5 times as high as wide, as near 1.2 as fits), centred,
//            black around; a window smaller than the picture itself gets the sharp rectangle
//   stretch  the whole window, 4:3 ignored
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace blx {

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

enum class Scaling
{
    Sharp,
    Integer,
    Stretch
};

constexpr std::optional<Scaling> ParseScaling(std::string_view name)
{
    if (name == "sharp")
        return Scaling::Sharp;
    if (name == "integer")
        return Scaling::Integer;
    if (name == "stretch")
        return Scaling::Stretch;
    return std::nullopt;
}

// The 4:3 picture rectangle in a window of the given size.
constexpr Rect PictureRect(int windowW, int windowH)
{
    windowW = std::max(windowW, 1);
    windowH = std::max(windowH, 1);
    int w = windowW, h = windowW * 3 / 4;
    if (h > windowH) {
        h = windowH;
        w = windowH * 4 / 3;
    }
    return {(windowW - w) / 2, (windowH - h) / 2, w, h};
}

// The picture rectangle of a `sourceW` x `sourceH` picture shown at 4:3 in a drawable of the given size.
constexpr Rect PictureRect(int drawableW, int drawableH, Scaling scaling, int sourceW, int sourceH)
{
    drawableW = std::max(drawableW, 1);
    drawableH = std::max(drawableH, 1);
    switch (scaling) {
    case Scaling::Stretch:
        return {0, 0, drawableW, drawableH};
    case Scaling::Integer: {
        sourceW = std::max(sourceW, 1);
        sourceH = std::max(sourceH, 1);
        // For each width factor from the largest, the height factor nearest to a 4:3 picture that fits.
        for (int fx = drawableW / sourceW; fx >= 1; --fx) {
            const int ideal = (fx * sourceW * 3 * 2 + 4 * sourceH) / (4 * sourceH * 2); // rounded
            const int fy = std::min({ideal, drawableH / sourceH, fx * 3 / 2});
            if (fy >= fx) {
                const int w = fx * sourceW, h = fy * sourceH;
                return {(drawableW - w) / 2, (drawableH - h) / 2, w, h};
            }
        }
        break; // smaller than the picture itself: reduced as the sharp choice does
    }
    case Scaling::Sharp:
        break;
    }
    return PictureRect(drawableW, drawableH);
}

// The whole factors by which a source picture is enlarged before it is fitted into the rectangle.
struct Factors
{
    int x = 1, y = 1;
};
constexpr Factors WholeFactors(const Rect& rect, int sourceW, int sourceH)
{
    return {std::max(1, rect.w / sourceW), std::max(1, rect.h / sourceH)};
}

// A drawable position as mouse-driver coordinates 0..319, 0..199 through the picture rectangle.
struct Point
{
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
constexpr Point PointerToMouse(const Rect& rect, int drawableX, int drawableY)
{
    const auto map = [](int v, int origin, int size, int range) {
        if (size <= 0)
            return 0;
        const long scaled = long(v - origin) * range / size;
        return int(std::clamp<long>(v < origin ? -1 : scaled, 0, range - 1));
    };
    return {map(drawableX, rect.x, rect.w, 320), map(drawableY, rect.y, rect.h, 200)};
}
constexpr bool Inside(const Rect& rect, int drawableX, int drawableY)
{
    return drawableX >= rect.x && drawableX < rect.x + rect.w && drawableY >= rect.y &&
           drawableY < rect.y + rect.h;
}

// A window position (logical units, as events give it) in drawable pixels: on a high-DPI screen the
// drawable is larger than the window. The centre of the window pixel's drawable block is taken.
constexpr Point WindowToDrawable(int windowX, int windowY, int windowW, int windowH, int drawableW,
                                 int drawableH)
{
    const auto map = [](int v, int from, int to) {
        if (from <= 0 || from == to)
            return v;
        return int((2L * v + 1) * to / (2L * from));
    };
    return {map(windowX, windowW, drawableW), map(windowY, windowH, drawableH)};
}

} // namespace blx
