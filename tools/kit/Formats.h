// The game's picture and palette files and PNG files as the tools use them: the formats are the game's
// own (formats/ScreenImage.h, formats/PaletteFile.h, formats/Colours.h, formats/Png.h), named here in
// the tools' namespace, with the reading and writing of a PNG file by its path.
#pragma once
#include "ToolFiles.h"
#include "formats/Colours.h"
#include "formats/PaletteFile.h"
#include "formats/Png.h"
#include "formats/ScreenImage.h"

namespace blxkit {

using blx::DecodeArk;
using blx::DecodePalette;
using blx::EncodeArk;
using blx::EncodePalette;
using blx::IndexedImage;
using blx::NarrowLevel;
using blx::Palette;
using Picture = blx::ScreenImage;
using blx::ReadArk;
using blx::ReadPalette;
using blx::RgbImage;
using blx::ScreenBytes;
using blx::ScreenHeight;
using blx::ScreenWidth;
using blx::ToIndexed;
using blx::VideoSegment;
using blx::WidenLevel;

// Writes a PNG file atomically; errors are ToolErrors naming the file.
template <typename Image> void WritePng(const std::string& path, const Image& image)
{
    Bytes png;
    try {
        png = blx::EncodePng(image);
    } catch (const blx::FormatError& e) {
        throw ToolError(path + ": " + e.what());
    }
    WriteFileAtomic(path, png);
}
// Reads an 8-bit indexed PNG; any other kind of PNG, or a broken file, is a ToolError.
inline IndexedImage ReadIndexedPng(const std::string& path)
{
    return blx::DecodeIndexedPng(ReadFile(path), path);
}

} // namespace blxkit
