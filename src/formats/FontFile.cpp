/*
 * Judges a font picture by its size and header, not by its pixels.
 */
#include "formats/FontFile.h"

namespace blx {

FontFault CheckFontFile(std::span<const uint8_t> file)
{
    if (!ImageBytes(file))
        return FontFault::Short;
    // The Short return has to come first: this dereference has no check of its own.
    const ImageHeader h = *ReadImageHeader(file);
    if (h.segment != VideoSegment || h.offset != 0 || h.length < FontRows * ScreenWidth ||
        h.length > ScreenBytes)
        return FontFault::BadFormat;
    return FontFault::None;
}

} // namespace blx
