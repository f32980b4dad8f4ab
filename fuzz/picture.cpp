// The screen image reader on any file.
#include "FuzzKit.h"
#include "display/Images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    blx::fuzz::Machine m;
    m.Put("title.ark", {data, size});
    blx::fuzz::Stops([&] {
        blx::SetGraphicsMode(m.g());
        blx::LoadScreenImage(m.g(), "title.ark");
    });
    return 0;
}
