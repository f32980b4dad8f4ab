// PNG files: what either encoder writes (libpng's, and the browser build's stored rows) reads back
// through libpng as the same picture, across more than one stored block.
#include "formats/FormatError.h"
#include "formats/Png.h"

#include <gtest/gtest.h>
#include <png.h>

namespace blx {
namespace {

using Encoder = std::vector<uint8_t> (*)(const IndexedImage&);
using RgbEncoder = std::vector<uint8_t> (*)(const RgbImage&);

// 300 x 250 pixels: 75,250 bytes of rows, more than one stored block holds.
constexpr int Width = 300, Height = 250;

TEST(Png, IndexedPicturesReadBackAsWritten)
{
    IndexedImage image{Width, Height, {}, {}};
    // The factor 7 is odd, so 256 neighbouring pixels take 256 different values. A row of 300
    // therefore uses every palette entry.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.pixels.push_back(uint8_t(x * 7 + y * 13));
    // The three channels run differently, so swapped channels or shifted entries would show.
    for (int c = 0; c < 256; ++c)
        image.palette.push_back({uint8_t(c), uint8_t(255 - c), uint8_t(c * 3)});
    // Both names are overloaded; the conversion to the pointer type picks the version for indexed
    // images.
    for (const Encoder encode : {Encoder(EncodePng), Encoder(StoredPng)}) {
        const IndexedImage back = DecodeIndexedPng(encode(image), "p.png");
        EXPECT_EQ(back.width, Width);
        EXPECT_EQ(back.height, Height);
        EXPECT_EQ(back.pixels, image.pixels);
        EXPECT_EQ(back.palette, image.palette);
    }
}

TEST(Png, RgbPicturesReadBackAsWritten)
{
    RgbImage image{Width, Height, {}};
    // The slowly growing i / 977 keeps the bytes from simply repeating every 256, so a misplaced
    // stretch of rows would be noticed.
    for (int i = 0; i < Width * Height * 3; ++i)
        image.rgb.push_back(uint8_t(i * 31 + i / 977));
    for (const RgbEncoder encode : {RgbEncoder(EncodePng), RgbEncoder(StoredPng)}) {
        const std::vector<uint8_t> file = encode(image);
        png_image png{};
        // libpng checks the version when reading begins, so it has to be set first.
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&png, file.data(), file.size())) << png.message;
        // Set after the header is read, which fills in the file's own format, and before
        // PNG_IMAGE_SIZE, which depends on it.
        png.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) << png.message;
        EXPECT_EQ(int(png.width), Width);
        EXPECT_EQ(int(png.height), Height);
        EXPECT_EQ(rgb, image.rgb);
    }
}

TEST(Png, OnlyAnIndexedPngIsRead)
{
    const RgbImage rgb{2, 2, std::vector<uint8_t>(12, 9)};
    const struct
    {
        std::vector<uint8_t> file;
        const char* problem;
    } cases[] = {
        {{'n', 'o', 't'}, "x.png: not a PNG file"},
        {EncodePng(rgb), "x.png: not an 8-bit indexed PNG"},
    };
    for (const auto& c : cases) {
        try {
            DecodeIndexedPng(c.file, "x.png");
            ADD_FAILURE() << c.problem;
        } catch (const FormatError& e) {
            EXPECT_STREQ(e.what(), c.problem);
        }
    }
    const std::vector<uint8_t> whole =
        StoredPng(IndexedImage{4, 4, std::vector<uint8_t>(16, 1), {{1, 2, 3}, {4, 5, 6}}});
    // Guards the subtraction below from reaching before the start of the file.
    ASSERT_GT(whole.size(), 20u);
    // Twenty bytes take the 12-byte end chunk and part of the chunk before it.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 20);
    EXPECT_THROW(DecodeIndexedPng(cut, "x.png"), FormatError);
}

} // namespace
} // namespace blx
