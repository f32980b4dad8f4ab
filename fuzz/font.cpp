// The font reader on any file: LoadFont cuts the glyphs from the picture.
#include "FuzzKit.h"
#include "display/Images.h"
#include "screens/Screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    blx::fuzz::Machine m;
    m.Put("lemfont.fnt", {data, size});
    blx::fuzz::Stops([&] {
        blx::SetGraphicsMode(m.g());
        blx::LoadFont(m.g());
    });
    return 0;
}
