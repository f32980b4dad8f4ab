#include "host/Picture.h"

#include <png.h>

#include <stdexcept>

namespace blx {
bool ShowsGraphics(const Pc& pc)
{
    return pc.VideoMode() == 0x13;
}

ScreenState StateOf(const Pc& pc)
{
    ScreenState state;
    state.colours = ColoursOfDac(pc.Video().Dac());
    if (ShowsGraphics(pc)) {
        state.kind = ScreenState::Graphics;
        state.memory = pc.VideoMemory();
    } else {
        state.kind = ScreenState::Text;
        state.memory = pc.TextMemory();
        state.font = pc.RomFont();
    }
    return state;
}

void RenderPicture(const Pc& pc, Picture& out)
{
    ScreenPicture screen;
    screen.Update(StateOf(pc));
    out = screen.Current();
}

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
