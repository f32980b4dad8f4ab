// Palette files (.hok): 256 colours of three 6-bit levels (0..63), red, green and blue, as the colour
// table takes them: 768 bytes. The game reads the first 768 bytes of a longer file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace blx {

inline constexpr size_t PaletteBytes = 768;

struct Palette
{
    std::array<std::array<uint8_t, 3>, 256> rgb{};
    bool operator==(const Palette&) const = default;
};

std::vector<uint8_t> EncodePalette(const Palette& palette);
// Reads a palette file of 768 bytes or more; a shorter one, or a level above 63, is a FormatError
// naming `name`.
Palette DecodePalette(std::span<const uint8_t> file, const std::string& name);
// Reads the palette file at `path`; one that cannot be read is a FormatError too.
Palette ReadPalette(const std::filesystem::path& path);

} // namespace blx
