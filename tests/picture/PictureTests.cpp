// What the hosts show: the picture through the DAC, the text screen, PNG files, the window layout.
#include "Harness.h"
#include "HostKit.h"
#include "picture/Layout.h"
#include "picture/Scaler.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

TEST(Picture, GraphicsThroughTheDacWidenedToEightBits)
{
    test::TestMachine m;
    Regs r;
    r.ax = 0x13;
    m.pc.Interrupt(0x10, r);
    m.pc.VideoMemory()[320 * 5 + 7] = 200;
    m.pc.Video().SetDacEntry(200, {63, 32, 1});
    Picture p;
    RenderPicture(m.pc, p);
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    EXPECT_EQ(p.pixels[320 * 5 + 7], 0xFF8204u);
    EXPECT_EQ(p.pixels[0], 0x000000u);
    for (const auto& [level, wide] : {std::pair{0, 0}, {63, 255}, {32, 130}, {21, 85}, {42, 170}})
        EXPECT_EQ(WidenLevel(uint8_t(level)), wide) << level;
}

TEST(Picture, TextWithTheRomCharactersEachRowTwice)
{
    test::TestMachine m;
    m.pc.TextMemory()[0] = 'A';
    m.pc.TextMemory()[1] = 0x1E; // yellow on blue
    Picture p;
    RenderPicture(m.pc, p);
    ASSERT_EQ(p.width, 640);
    ASSERT_EQ(p.height, 400);
    const uint8_t* shape = m.pc.RomFont() + 'A' * 8;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(p.pixels[size_t(y * 640 + x)], (shape[y / 2] & (0x80 >> x)) ? 0xFFFF55u : 0x0000AAu)
                << x << "," << y;
    EXPECT_EQ(p.pixels[640 * 16], 0x000000u) << "the next row is a blank on black";
}

TEST(Picture, PngRoundTrip)
{
    const auto dir = test::FreshFolder();
    Picture p;
    p.width = 3;
    p.height = 2;
    p.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    WritePng(dir / "p.png", p);
    const auto back = test::ReadPng(dir / "p.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, p.pixels);
    EXPECT_THROW(WritePng(dir / "none" / "p.png", p), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(Layout, PictureIsTheLargestCentredFourByThree)
{
    struct Case
    {
        int w, h;
        Rect rect;
    };
    const Case cases[] = {{960, 720, {0, 0, 960, 720}},
                          {1280, 720, {160, 0, 960, 720}},
                          {800, 1000, {0, 200, 800, 600}},
                          {1920, 1080, {240, 0, 1440, 1080}},
                          {321, 241, {0, 0, 321, 240}}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureRect(c.w, c.h), c.rect) << c.w << "x" << c.h;
}

TEST(Layout, PointerMapsThroughThePicture)
{
    const Rect rect{160, 0, 960, 720};
    const std::pair<Point, Point> cases[] = {
        {{160, 0}, {0, 0}},       {{1119, 719}, {319, 199}}, {{162, 3}, {0, 0}},       {{163, 4}, {1, 1}},
        {{640, 360}, {160, 100}}, {{0, 0}, {0, 0}},          {{1279, 719}, {319, 199}}};
    for (const auto& [window, mouse] : cases)
        EXPECT_EQ(PointerToMouse(rect, window.x, window.y), mouse) << window.x << "," << window.y;
    EXPECT_TRUE(Inside(rect, 160, 0));
    EXPECT_FALSE(Inside(rect, 159, 0));
    EXPECT_FALSE(Inside(rect, 1120, 10));
}

Picture Stripes()
{
    Picture p;
    p.width = 320;
    p.height = 200;
    p.pixels.resize(64000);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            p.pixels[size_t(y * 320 + x)] = ((x + y) % 2) ? 0xFFFFFF : 0x000000;
    return p;
}

// Every pixel a colour of its own, so that no mix of the wrong pixels comes out right by chance.
Picture Noise()
{
    Picture p;
    p.width = 320;
    p.height = 200;
    uint32_t seed = 7;
    for (int i = 0; i < 320 * 200; ++i) {
        seed = seed * 1664525 + 1013904223;
        p.pixels.push_back(seed >> 8);
    }
    return p;
}

TEST(Scaler, WholeMultiplesStayCrisp)
{
    const Picture p = Stripes();
    std::vector<uint32_t> out(960 * 600);
    Scaler scaler;
    scaler.Draw(p, out.data(), 960, {0, 0, 960, 600});
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 960; ++x)
            ASSERT_EQ(out[size_t(y * 960 + x)], p.pixels[size_t(y / 3 * 320 + x / 3)]) << x << "," << y;
}

TEST(Scaler, EveryPixelCoversTheSameShareAndOnlyEdgesBlend)
{
    struct Case
    {
        int source, size;
    };
    const Case cases[] = {{200, 240}, {200, 480}, {200, 720}, {200, 1080}, {320, 1440}, {320, 400}};
    for (const auto& c : cases) {
        const auto taps = Scaler::Taps(c.source, c.size);
        std::vector<double> share(size_t(c.source), 0.0);
        int run = 0, longestRun = 0;
        for (const auto& t : taps) {
            share[size_t(t.a)] += (256 - t.weight) / 256.0;
            share[size_t(t.b)] += t.weight / 256.0;
            if (t.weight != 0) {
                EXPECT_EQ(t.b, t.a + 1) << "only neighbours blend";
            }
            run = t.weight != 0 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
        const double even = double(c.size) / c.source;
        for (int i = 0; i < c.source; ++i)
            EXPECT_NEAR(share[size_t(i)], even, 0.12)
                << "pixel " << i << " of " << c.source << " in " << c.size;
        if (c.size >= 2 * c.source) {
            EXPECT_LE(longestRun, 2) << "an edge blends over at most two lines at " << c.size;
        }
    }
    const auto same = Scaler::Taps(320, 960);
    EXPECT_TRUE(std::all_of(same.begin(), same.end(), [](const Scaler::Tap& t) { return t.weight == 0; }));
}

// Every output pixel is its row's two taps mixed, each of them its column's two taps mixed, channel by
// channel: (c0 * (256 - w) + c1 * w) >> 8. Sizes with each whole factor across that has a loop of its
// own (repeated pixels, rows mixed first), with blended columns, and the picture's own size.
TEST(Scaler, EveryOutputPixelMixesItsTaps)
{
    const Picture p = Noise();
    const auto mix = [](uint32_t c0, uint32_t c1, int w) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t a = c0 >> shift & 0xFF, b = c1 >> shift & 0xFF;
            out |= ((a * uint32_t(256 - w) + b * uint32_t(w)) >> 8) << shift;
        }
        return out;
    };
    const int sizes[][2] = {{640, 480},   {960, 720},  {1280, 960}, {1600, 1200},
                            {1920, 1440}, {1000, 750}, {320, 200},  {2240, 1680}};
    for (const auto& [w, h] : sizes) {
        std::vector<uint32_t> out(size_t(w) * size_t(h));
        Scaler scaler;
        scaler.Draw(p, out.data(), w, {0, 0, w, h});
        const auto columns = Scaler::Taps(320, w), rows = Scaler::Taps(200, h);
        const auto at = [&](int x, int y) { return p.pixels[size_t(y * 320 + x)]; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Scaler::Tap &c = columns[size_t(x)], &r = rows[size_t(y)];
                const uint32_t expected = mix(mix(at(c.a, r.a), at(c.b, r.a), c.weight),
                                              mix(at(c.a, r.b), at(c.b, r.b), c.weight), r.weight);
                ASSERT_EQ(out[size_t(y) * size_t(w) + size_t(x)], expected)
                    << w << "x" << h << " at " << x << "," << y;
            }
    }
}

// A box's output is exactly the output pixels whose taps read a pixel of it: enlarged by whole
// factors and not, stretched, at the picture's own size and reduced.
TEST(Scaler, ABoxsOutputIsEveryPixelThatReadsIt)
{
    const Size sizes[] = {{1280, 960}, {640, 480}, {1000, 1000}, {320, 200}, {300, 150}, {100, 70}};
    const Picture p = Stripes();
    Scaler scaler;
    for (const Size& size : sizes) {
        const auto columns = Scaler::Taps(320, size.w), rows = Scaler::Taps(200, size.h);
        // The output pixels [first, end) along one axis whose taps read [s0, s1); empty when none do.
        const auto readers = [](const std::vector<Scaler::Tap>& taps, int s0, int s1) {
            int first = int(taps.size()), end = 0;
            for (int i = 0; i < int(taps.size()); ++i)
                for (const int s : {taps[size_t(i)].a, taps[size_t(i)].b})
                    if (s >= s0 && s < s1) {
                        first = std::min(first, i);
                        end = i + 1;
                    }
            return std::pair{first, end};
        };
        const Rect rect{7, 3, size.w, size.h};
        for (const Rect box : {Rect{0, 0, 1, 1}, Rect{319, 199, 1, 1}, Rect{1, 2, 3, 5}, Rect{150, 90, 40, 1},
                               Rect{33, 197, 287, 3}, Rect{0, 0, 320, 200}}) {
            const auto [x0, x1] = readers(columns, box.x, box.x + box.w);
            const auto [y0, y1] = readers(rows, box.y, box.y + box.h);
            const Rect expected =
                x0 < x1 && y0 < y1 ? Rect{rect.x + x0, rect.y + y0, x1 - x0, y1 - y0} : Rect{};
            EXPECT_EQ(scaler.OutputOf(p, rect, box), expected)
                << box.x << "," << box.y << " " << box.w << "x" << box.h << " in " << size.w << "x" << size.h;
        }
    }
}

// A box drawn alone gives its output pixels the values a whole draw gives them, and leaves the others
// as they were: with each whole factor across (rows repeated and mixed, short rows stored to each row that
// repeats them and long ones copied), with blended columns, and reduced.
TEST(Scaler, ABoxDrawnAloneGivesWhatAWholeDrawGives)
{
    const Picture p = Noise();
    const Size sizes[] = {{640, 480},   {960, 720},  {1280, 960}, {1600, 1200},
                          {1920, 1440}, {1000, 750}, {300, 150}};
    const Rect boxes[] = {{0, 0, 1, 1},      {319, 199, 1, 1}, {1, 2, 3, 5},    {150, 90, 40, 1},
                          {33, 197, 287, 3}, {5, 10, 100, 20}, {0, 0, 320, 200}};
    for (const Size& size : sizes) {
        const int w = size.w + 9, h = size.h + 5; // the picture off the surface's corner
        const Rect rect{4, 3, size.w, size.h};
        std::vector<uint32_t> whole(size_t(w) * size_t(h), 0xABCDEF);
        Scaler scaler;
        scaler.Draw(p, whole.data(), w, rect);
        for (const Rect& box : boxes) {
            std::vector<uint32_t> drawn = whole;
            const Rect out = scaler.OutputOf(p, rect, box);
            for (int y = out.y; y < out.y + out.h; ++y)
                std::fill_n(&drawn[size_t(y) * size_t(w) + size_t(out.x)], out.w, 0x123456u);
            EXPECT_EQ(scaler.Draw(p, drawn.data(), w, rect, box), out);
            EXPECT_TRUE(drawn == whole)
                << box.x << "," << box.y << " " << box.w << "x" << box.h << " in " << size.w << "x" << size.h;
        }
    }
}

// The screen's picture is scaled from its colour indices: the same pixels as from its colours, the rows
// from `coloured` down black, for every loop of the scaler (whole factors, blended columns, reduced) and
// for boxes at the picture's edges, where the short stretches are.
TEST(Scaler, ColourIndicesScaleAsTheirColoursDo)
{
    std::vector<uint8_t> indices(64000);
    Colours colours;
    uint32_t seed = 11;
    const auto next = [&seed] {
        seed = seed * 1664525 + 1013904223;
        return seed >> 8;
    };
    for (uint8_t& i : indices)
        i = uint8_t(next());
    for (uint32_t& c : colours)
        c = next() & 0xFFFFFF;
    const int coloured = 151;
    Picture rgb{320, 200, std::vector<uint32_t>(64000, 0)};
    for (size_t k = 0; k < size_t(320 * coloured); ++k)
        rgb.pixels[k] = colours[indices[k]];
    const PictureView view(320, 200, indices.data(), colours.data(), coloured);
    const Size sizes[] = {{640, 480},   {960, 720},  {1280, 960}, {1600, 1200},
                          {1920, 1440}, {1000, 750}, {300, 150}};
    const Rect boxes[] = {{0, 0, 320, 200}, {0, 0, 1, 1}, {319, 199, 1, 1}, {1, 150, 3, 2}, {317, 5, 3, 7}};
    for (const Size& size : sizes)
        for (const Rect& box : boxes) {
            const Rect rect{0, 0, size.w, size.h};
            std::vector<uint32_t> want(size_t(size.w) * size_t(size.h), 0xABCDEF), got = want;
            Scaler scaler;
            scaler.Draw(rgb, want.data(), size.w, rect, box);
            scaler.Draw(view, got.data(), size.w, rect, box);
            EXPECT_TRUE(got == want) << box.x << "," << box.y << " " << box.w << "x" << box.h << " in "
                                     << size.w << "x" << size.h;
        }
}

TEST(Scaler, DrawsOnlyInsideTheRectangle)
{
    const Picture p = Stripes();
    std::vector<uint32_t> out(1280 * 720, 0x123456);
    Scaler scaler;
    const Rect rect = PictureRect(1280, 720);
    scaler.Draw(p, out.data(), 1280, rect);
    EXPECT_EQ(out[0], 0x123456u);
    EXPECT_EQ(out[size_t(rect.x - 1)], 0x123456u);
    EXPECT_EQ(out[size_t(rect.x + rect.w)], 0x123456u);
    EXPECT_EQ(out[size_t(rect.x)], 0x000000u);
}

} // namespace
} // namespace blx
