// The display's pictures as PNG files (formats/Png.h), written through the file layer.
#include "picture/Picture.h"

#include "formats/Files.h"
#include "formats/Png.h"

#include <stdexcept>

namespace blx {

std::vector<uint8_t> EncodePng(const Picture& picture)
{
    RgbImage image{picture.width, picture.height, std::vector<uint8_t>(picture.pixels.size() * 3)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // The casts keep the low byte after each shift: 0x123456 is stored as 0x12, 0x34, 0x56.
        image.rgb[i * 3] = uint8_t(picture.pixels[i] >> 16);
        image.rgb[i * 3 + 1] = uint8_t(picture.pixels[i] >> 8);
        image.rgb[i * 3 + 2] = uint8_t(picture.pixels[i]);
    }
    // The RgbImage overload from formats/Png.h, not a call to itself.
    return EncodePng(image);
}

void WritePng(const std::filesystem::path& path, const Picture& picture)
{
    try {
        // The picture is encoded in full before the file layer is called; exceptions other than
        // FileError pass through unchanged.
        WriteFileSafely(path, EncodePng(picture));
    } catch (const FileError& e) {
        throw std::runtime_error("cannot write " + path.string() + ": " + e.reason);
    }
}

} // namespace blx
