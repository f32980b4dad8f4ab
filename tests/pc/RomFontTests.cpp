// The ROM's character shapes: every printable character drawn and told apart, lines that meet.
#include "pc/RomFont.h"

#include <gtest/gtest.h>

#include <set>

namespace blx {
namespace {

// Checks the 8x8 glyph table pixel by pixel. RomFont8x8 gives eight row bytes per character, top
// row first, with bit 7 as the leftmost pixel. The blank and repeat test compares whole glyphs,
// while the others read single pixels through Set, which shifts 0x80 right by x, so x = 0 tests
// 0x80 and x = 7 tests 0x01. Set does no range check: x and y must stay within 0..7.
bool Set(uint8_t ch, int x, int y)
{
    return RomFont8x8[ch][size_t(y)] & (0x80 >> x);
}

TEST(RomFont, PrintableCharactersAreDrawnAndDistinct)
{
    std::set<std::array<uint8_t, 8>> seen;
    for (int ch = 0x21; ch <= 0xFE; ++ch) {
        if (ch == 0x7F)
            continue;
        // 0x7F is skipped before this point, so it is neither checked for blankness nor entered in
        // the set.
        const auto& shape = RomFont8x8[size_t(ch)];
        EXPECT_NE(shape, (std::array<uint8_t, 8>{})) << std::hex << ch << " is blank";
        // The insertion stands left of the ||, so it runs for every character reached; below 0xB0
        // a repeat fails, from 0xB0 up it is tolerated.
        EXPECT_TRUE(seen.insert(shape).second || ch >= 0xB0) << std::hex << ch << " repeats another shape";
    }
    for (const int blank : {0x00, 0x20, 0xFF})
        EXPECT_EQ(RomFont8x8[size_t(blank)], (std::array<uint8_t, 8>{})) << blank;
}

TEST(RomFont, LettersLeaveTheCellEdgesFreeSoTextDoesNotRunTogether)
{
    for (int ch = 'A'; ch <= 'z'; ++ch) {
        if (ch == 'M' || ch == 'W' || ch == 'm' || ch == 'w' || (ch > 'Z' && ch < 'a'))
            continue; // the widest letters use the whole cell
        // Columns 0 and 7 both stay clear, which leaves two empty columns between neighbouring
        // letters.
        for (int y = 0; y < 8; ++y)
            EXPECT_FALSE(Set(uint8_t(ch), 0, y) || Set(uint8_t(ch), 7, y)) << char(ch) << " row " << y;
    }
}

TEST(RomFont, LineCharactersMeetTheirNeighbours)
{
    // Arms up, down, left, right: 0 none, 1 single, 2 double.
    struct Case
    {
        uint8_t ch;
        int up, down, left, right;
    };
    // The 40 codes 0xB3..0xDA without a gap. For example, 0xB5 has single arms up and down, a
    // double arm to the left and nothing to the right.
    const Case cases[] = {
        {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0}, {0xB7, 0, 2, 1, 0},
        {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0}, {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0},
        {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1},
        {0xC2, 0, 1, 1, 1}, {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
        {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2}, {0xCB, 0, 2, 2, 2},
        {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2}, {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1},
        {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1}, {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2},
        {0xD6, 0, 2, 0, 1}, {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
    };
    // The pixels along an edge where a line crosses it: single at 3..4, double at 2 and 5.
    const auto edge = [](int kind) {
        // Kind 0 leaves all eight false, so a missing arm demands a completely empty edge.
        std::array<bool, 8> on{};
        if (kind == 1)
            on[3] = on[4] = true;
        if (kind == 2)
            on[2] = on[5] = true;
        return on;
    };
    for (const auto& c : cases) {
        // Top and bottom are indexed by column, left and right by row, so one edge pattern serves
        // both directions. Whole edges are compared: a stray pixel fails as surely as a missing
        // one.
        std::array<bool, 8> top{}, bottom{}, left{}, right{};
        for (int i = 0; i < 8; ++i) {
            top[size_t(i)] = Set(c.ch, i, 0);
            bottom[size_t(i)] = Set(c.ch, i, 7);
            left[size_t(i)] = Set(c.ch, 0, i);
            right[size_t(i)] = Set(c.ch, 7, i);
        }
        EXPECT_EQ(top, edge(c.up)) << std::hex << int(c.ch) << " top";
        EXPECT_EQ(bottom, edge(c.down)) << std::hex << int(c.ch) << " bottom";
        EXPECT_EQ(left, edge(c.left)) << std::hex << int(c.ch) << " left";
        EXPECT_EQ(right, edge(c.right)) << std::hex << int(c.ch) << " right";
    }
}

TEST(RomFont, BlocksAndShades)
{
    const auto count = [](uint8_t ch) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                n += Set(ch, x, y) ? 1 : 0;
        return n;
    };
    // Out of 64 pixels the three shades light a quarter, a half and three quarters.
    EXPECT_EQ(count(0xB0), 16);
    EXPECT_EQ(count(0xB1), 32);
    EXPECT_EQ(count(0xB2), 48);
    EXPECT_EQ(count(0xDB), 64);
    for (const uint8_t half : {0xDC, 0xDD, 0xDE, 0xDF})
        EXPECT_EQ(count(half), 32) << int(half);
    // A count of 32 does not say which half is lit; one pixel in each half settles it for 0xDC
    // (bottom) and 0xDD (left).
    EXPECT_TRUE(Set(0xDC, 0, 7) && !Set(0xDC, 0, 0));
    EXPECT_TRUE(Set(0xDD, 0, 0) && !Set(0xDD, 7, 0));
}

} // namespace
} // namespace blx
