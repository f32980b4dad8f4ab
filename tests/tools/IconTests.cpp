// The program's icon, drawn from the data set's art: a tile with rounded, see-through corners at every
// size, the small sizes drawn for their size in the grid's colours, the large sizes the grid's pixels
// blown up whole, and an SVG of the same grid.
#include "DataSet.h"
#include "Icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace blxdata {
namespace {

const std::map<std::string, blxkit::Bytes>& Data()
{
    static const auto data = MakeDataSet(BLX_ASSETS_DIR);
    return data;
}

const uint8_t* Pixel(const IconImage& icon, int x, int y)
{
    return &icon.rgba[(size_t(y) * size_t(icon.size) + size_t(x)) * 4];
}

TEST(Icon, EverySizeIsATileWithSeeThroughCorners)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const IconImage icon = DrawIcon(Data(), size);
        ASSERT_EQ(icon.rgba.size(), size_t(size * size * 4));
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            if (size >= 22)
                EXPECT_EQ(Pixel(icon, x, y)[3], 0) << x << "," << y;
            else // a 16-pixel corner covers some of the rounded edge
                EXPECT_LT(Pixel(icon, x, y)[3], 64) << x << "," << y;
        for (auto [x, y] : {std::pair{size / 2, size / 2}, {size / 2, 0}, {0, size / 2}})
            EXPECT_EQ(Pixel(icon, x, y)[3], 255) << x << "," << y;
    }
}

std::set<uint32_t> ColoursOf(const IconImage& icon)
{
    std::set<uint32_t> colours;
    for (size_t i = 0; i < icon.rgba.size(); i += 4)
        if (icon.rgba[i + 3] != 0)
            colours.insert(uint32_t(icon.rgba[i]) << 16 | uint32_t(icon.rgba[i + 1]) << 8 | icon.rgba[i + 2]);
    return colours;
}

TEST(Icon, SmallSizesAreDrawnSharpInTheGridsOwnColours)
{
    const std::set<uint32_t> grid = ColoursOf(DrawIcon(Data(), 64));
    for (int size : {16, 22, 24, 32, 48}) {
        SCOPED_TRACE(size);
        const IconImage icon = DrawIcon(Data(), size);
        for (size_t i = 3; i < icon.rgba.size(); i += 4)
            ASSERT_TRUE(icon.rgba[i] == 0 || icon.rgba[i] == 255) << "a pixel half covered, at " << i / 4;
        const std::set<uint32_t> colours = ColoursOf(icon);
        for (const uint32_t c : colours)
            EXPECT_TRUE(grid.contains(c)) << std::hex << c << ": a colour mixed, not the art's";
        // The tile, three tones of each of the six bricks, the ball and the paddle.
        EXPECT_GE(colours.size(), 20u);
    }
}

TEST(Icon, LargeSizesBlowUpTheGridsPixelsWhole)
{
    const IconImage grid = DrawIcon(Data(), 64), large = DrawIcon(Data(), 256);
    int differing = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            differing += !std::equal(Pixel(large, x, y), Pixel(large, x, y) + 4, Pixel(grid, x / 4, y / 4));
    EXPECT_EQ(differing, 0);
    // Not one flat colour: the tile, bricks, ball and paddle show.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < grid.rgba.size(); i += 4)
        colours.insert(uint32_t(grid.rgba[i]) << 16 | uint32_t(grid.rgba[i + 1]) << 8 | grid.rgba[i + 2]);
    EXPECT_GT(colours.size(), 8u);
}

TEST(Icon, TheSvgDrawsTheSameGrid)
{
    const std::string svg = IconSvg(Data());
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
    EXPECT_NE(svg.find("<rect "), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    // The corner pixel is left out; the top row's middle is drawn.
    EXPECT_EQ(svg.find("<rect x=\"0\" y=\"0\""), std::string::npos);
    EXPECT_NE(svg.find("y=\"0\""), std::string::npos);
}

TEST(Icon, PngHasTheImagesSizeAndAlpha)
{
    const blxkit::Bytes png = EncodeRgbaPng(DrawIcon(Data(), 32));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    const auto be32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
               png[at + 3];
    };
    EXPECT_EQ(be32(16), 32u);
    EXPECT_EQ(be32(20), 32u);
    EXPECT_EQ(png[24], 8); // bits per channel
    EXPECT_EQ(png[25], 6); // colour type: RGBA
}

} // namespace
} // namespace blxdata
