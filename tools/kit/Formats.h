// The game's picture and palette files as the tools use them: the formats are the game's own
// (formats/ScreenImage.h, formats/PaletteFile.h, formats/Colours.h), named here in the tools' namespace.
#pragma once
#include "Files.h"
#include "formats/Colours.h"
#include "formats/PaletteFile.h"
#include "formats/ScreenImage.h"

namespace blxkit {

using blx::DecodeArk;
using blx::DecodePalette;
using blx::EncodeArk;
using blx::EncodePalette;
using blx::NarrowLevel;
using blx::Palette;
using Picture = blx::ScreenImage;
using blx::ReadArk;
using blx::ReadPalette;
using blx::ScreenBytes;
using blx::ScreenHeight;
using blx::ScreenWidth;
using blx::VideoSegment;
using blx::WidenLevel;

} // namespace blxkit
