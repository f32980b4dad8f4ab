// The level reader on any file, and the board it describes: ReadLevelFile and DrawBoard, as
// StartLevel calls them, on a blank brick sheet and a blank background of the name the level gives.
#include "play/Level.h"
#include "FuzzKit.h"
#include "display/Images.h"

#include <vector>

namespace {

// A picture file of the whole screen in colour 0.
std::vector<uint8_t> BlankScreen()
{
    std::vector<uint8_t> file = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA};
    file.resize(7 + 64000);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> blank = BlankScreen();
    blx::fuzz::Machine m;
    m.Put("L001.LEV", {data, size});
    m.Put("set1.ark", blank);
    blx::Game& g = m.g();
    g.LevelFileName = "L001.LEV";
    blx::fuzz::Stops([&] {
        blx::SetGraphicsMode(g);
        blx::ReadLevelFile(g);
        if (blx::Dos::IsPlainName(g.BackgroundFileName))
            m.Put(g.BackgroundFileName, blank);
        (void)blx::DrawBoard(g);
    });
    return 0;
}
