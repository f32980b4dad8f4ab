// Where the picture sits in the window: the largest 4:3 rectangle that fits, centred (each pixel of
// the 320 x 200 picture 1.2 times as high as wide), drawn by first enlarging the picture by the
// largest whole factors that fit and then smoothing the rest, so no pixel comes out wider than another.
#pragma once
#include <algorithm>

namespace blx {

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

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

// The whole factors by which a source picture is enlarged before it is fitted into the rectangle.
struct Factors
{
    int x = 1, y = 1;
};
constexpr Factors WholeFactors(const Rect& rect, int sourceW, int sourceH)
{
    return {std::max(1, rect.w / sourceW), std::max(1, rect.h / sourceH)};
}

// A window position as mouse-driver coordinates 0..319, 0..199 through the picture rectangle.
struct Point
{
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
constexpr Point PointerToMouse(const Rect& rect, int windowX, int windowY)
{
    const auto map = [](int v, int origin, int size, int range) {
        if (size <= 0)
            return 0;
        const long scaled = long(v - origin) * range / size;
        return int(std::clamp<long>(v < origin ? -1 : scaled, 0, range - 1));
    };
    return {map(windowX, rect.x, rect.w, 320), map(windowY, rect.y, rect.h, 200)};
}
constexpr bool Inside(const Rect& rect, int windowX, int windowY)
{
    return windowX >= rect.x && windowX < rect.x + rect.w && windowY >= rect.y && windowY < rect.y + rect.h;
}

} // namespace blx
