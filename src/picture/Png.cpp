// Pictures as PNG files, through libpng.
#include "picture/Picture.h"

#include <png.h>

#include <stdexcept>

namespace blx {

void WritePng(const std::filesystem::path& path, const Picture& picture)
{
    std::vector<uint8_t> rgb(picture.pixels.size() * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        rgb[i * 3] = uint8_t(picture.pixels[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(picture.pixels[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(picture.pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot write " + path.string() + ": " + reason);
    }
}

} // namespace blx
