// The scroll text reader on any file.
#include "FuzzKit.h"
#include "screens/Screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    blx::fuzz::Machine m;
    m.Put("title.spc", {data, size});
    blx::fuzz::Stops([&] { blx::LoadTitleText(m.g()); });
    return 0;
}
