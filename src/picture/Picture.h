// What the display shows at a moment: the 320 x 200 picture through the DAC in the graphics mode, or
// the 80 x 25 text screen drawn with the ROM's 8 x 8 characters (640 x 400, each character row twice,
// so both have the same proportions on a 4:3 screen). Pixels are 0xRRGGBB.
#pragma once
#include "pc/Pc.h"
#include "picture/Image.h"
#include "picture/Screen.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace blx {

// True while the PC shows the 320 x 200, 256-colour mode.
bool ShowsGraphics(const Pc& pc);
// What the PC shows now, for a ScreenPicture.
ScreenState StateOf(const Pc& pc);
// Draws what the PC shows into `out`, reusing its storage.
void RenderPicture(const Pc& pc, Picture& out);
// The picture as the bytes of an RGB PNG file; throws std::runtime_error with the reason.
std::vector<uint8_t> EncodePng(const Picture& picture);
// Writes an RGB PNG file through the file layer (replacing one that may be replaced); throws
// std::runtime_error (a FileError for the file) with the reason.
void WritePng(const std::filesystem::path& path, const Picture& picture);

} // namespace blx
