/*
 * Converts between a palette and its plain file form, three bytes a colour with no header.
 */
#include "formats/PaletteFile.h"

#include "formats/FormatError.h"

namespace blx {

std::vector<uint8_t> EncodePalette(const Palette& palette)
{
    std::vector<uint8_t> out;
    for (const auto& c : palette.rgb)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

Palette DecodePalette(std::span<const uint8_t> file, const std::string& name)
{
    if (file.size() < PaletteBytes)
        throw FormatError(name + ": not a palette (" + std::to_string(file.size()) + " bytes, 768 needed)");
    Palette p;
    for (size_t n = 0; n < 256; ++n)
        for (size_t c = 0; c < 3; ++c) {
            // Colour n starts at byte 3 * n: byte 7 is colour 2, component 1.
            const uint8_t v = file[3 * n + c];
            // A level above 63 rejects the whole file; it is not clamped.
            if (v > 63)
                throw FormatError(name + ": not a palette (level " + std::to_string(v) + " of colour " +
                                  std::to_string(n) + " is above 63)");
            p.rgb[n][c] = v;
        }
    return p;
}

Palette ReadPalette(const std::filesystem::path& path)
{
    // The read stops at PaletteBytes, and a shorter file is refused by DecodePalette.
    return DecodePalette(ReadFormatFile(path, PaletteBytes), path.string());
}

} // namespace blx
