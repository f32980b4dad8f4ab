// Fixtures for play, built in code: a level record, a sprite-sheet picture whose every sprite is a
// block of its own colour, and a patterned background. Free of any test framework, for the
// benchmarks too.
#pragma once
#include "formats/LevelRecord.h"
#include "formats/ScreenImage.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace blx::test {

struct BrickEntry
{
    int x, y, type = 1, hard = 0;
};

// A level record written through the level format; entries past the given bricks are parked,
// unbreakable, on the side panel where no ball reaches. The record's layout itself is pinned byte by
// byte in the format's own tests.
inline std::string LevelRecordText(const std::vector<BrickEntry>& bricks, int count,
                                   const std::string& name = "bg.ark", int set = 1)
{
    LevelRecord r;
    const auto put = [&](size_t offset, int value, int width) {
        r.Put(offset, FieldText(value, width).value());
    };
    for (int i = 1; i <= LevelBricks; ++i) {
        const BrickEntry b = i <= int(bricks.size()) ? bricks[size_t(i - 1)] : BrickEntry{290, 150, 6, 1};
        put(BrickFieldOffset(i), b.x, 3);
        put(BrickFieldOffset(i) + 3, b.y, 3);
        put(BrickFieldOffset(i) + 6, b.type, 1);
        put(BrickFieldOffset(i) + 7, b.hard, 1);
    }
    put(CountOffset, count, 2);
    r.Put(NameOffset, (name + std::string(NameSize, ' ')).substr(0, NameSize));
    put(SetOffset, set, 1);
    return std::string(r.bytes.begin(), r.bytes.end());
}

// A screen image file for the start of video memory.
inline std::vector<uint8_t> ScreenImageFile(const std::vector<uint8_t>& pixels)
{
    return ImageFile(pixels);
}

// The sprite-sheet picture below is an independent oracle for cutting the sprites: it lays out the
// brick set cells from its own table, not from the level format's, so a wrong cell in either shows.
// Colours of the sprite-sheet picture: brick type k of set s is 10 k + s, capsule type k of set s is
// 70 + 10 (k - 1) + s, the ball 170 + s, the paddle 180 + s; the shared pictures 200 (bonus ball),
// 201..205 (tokens 1..5), 210 (password box).
constexpr int BrickColour(int type, int set)
{
    return 10 * type + set;
}
constexpr int CapsuleColour(int type, int set)
{
    return 70 + 10 * (type - 1) + set;
}
constexpr int BallColour(int set)
{
    return 170 + set;
}
constexpr int PaddleColour(int set)
{
    return 180 + set;
}
constexpr int BonusBallColour = 200, PasswordBoxColour = 210;
constexpr int TokenColour(int t)
{
    return 200 + t;
}

inline std::vector<uint8_t> SheetPixels()
{
    std::vector<uint8_t> p(64000, 0);
    const auto fill = [&](int x1, int y1, int x2, int y2, int colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                p[size_t(y * 320 + x)] = uint8_t(colour);
    };
    const int cells[10][2] = {{240, 90}, {0, 0},   {80, 0},   {160, 0},  {240, 0},
                              {0, 45},   {80, 45}, {160, 45}, {240, 45}, {160, 90}};
    for (int s = 0; s <= 9; ++s) {
        const int x0 = cells[s][0], y0 = cells[s][1];
        for (int k = 1; k <= 6; ++k) {
            const int x = x0 + 20 * ((k - 1) % 2), y = y0 + 10 * ((k - 1) / 2);
            fill(x, y, x + 19, y + 9, BrickColour(k, s));
        }
        for (int k = 1; k <= 10; ++k) {
            const int x = x0 + (k <= 2 ? 20 * (k - 1) : 40 + 20 * ((k - 3) % 2));
            const int y = y0 + (k <= 2 ? 30 : 10 * ((k - 3) / 2));
            fill(x, y, x + 19, y + 9, CapsuleColour(k, s));
        }
        fill(x0, y0 + 40, x0 + 4, y0 + 44, BallColour(s));
        fill(x0 + 6, y0 + 40, x0 + 45, y0 + 44, PaddleColour(s));
    }
    fill(0, 90, 13, 103, BonusBallColour);
    for (int t = 1; t <= 5; ++t)
        fill(14 + 15 * (t - 1), 90, 28 + 15 * (t - 1), 101, TokenColour(t));
    fill(0, 105, 83, 133, PasswordBoxColour);
    return p;
}

// The background: a pattern in colours 220..249 that shows any pixel put back in the wrong place.
inline int BackgroundColour(int x, int y)
{
    return 220 + (x * 7 + y * 3) % 30;
}
inline std::vector<uint8_t> BackgroundPixels()
{
    std::vector<uint8_t> p(64000);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            p[size_t(y * 320 + x)] = uint8_t(BackgroundColour(x, y));
    return p;
}

} // namespace blx::test
