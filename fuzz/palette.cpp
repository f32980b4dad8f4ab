// The palette reader on any file, and the fade that shows it.
#include "display/Palette.h"
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    blx::fuzz::Machine m;
    m.Put("pal.hok", {data, size});
    m.g().PaletteFileName = "pal.hok";
    blx::fuzz::Stops([&] {
        blx::LoadPalette(m.g());
        blx::FadeInFromBlack(m.g());
    });
    return 0;
}
