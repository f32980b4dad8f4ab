// The pictures a PNG holds, made from the game's own (both builds; the encoders are Png.cpp and
// PngStored.cpp).
#include "formats/Colours.h"
#include "formats/Png.h"

namespace blx {

IndexedImage ToIndexed(const ScreenImage& picture, const Palette& palette, int scale)
{
    IndexedImage image;
    image.width = ScreenWidth * scale;
    image.height = picture.rows * scale;
    image.pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = picture.At(x / scale, y / scale);
    for (const auto& c : palette.rgb)
        image.palette.push_back({WidenLevel(c[0]), WidenLevel(c[1]), WidenLevel(c[2])});
    return image;
}

} // namespace blx
