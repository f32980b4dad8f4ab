// The level reader on any file: ReadLevelFile, as StartLevel calls it.
#include "play/Level.h"
#include "FuzzKit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    blx::fuzz::Machine m;
    m.Put("L001.LEV", {data, size});
    m.g().LevelFileName = "L001.LEV";
    blx::fuzz::Stops([&] { blx::ReadLevelFile(m.g()); });
    return 0;
}
