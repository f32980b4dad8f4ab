// blxalt paints the options screen's paddle and ball over at the end of each pass instead of at the
// start of the next, so entering the screen paints nothing where the last visit left them.
#include "AltGame.h"
#include "display/Images.h"
#include "display/Palette.h"
#include "play/Level.h"

#include <fstream>

namespace blx {
namespace {

using test::AltGame;

TEST_F(AltGame, OptionsScreenPaintsNothingWhereTheLastVisitLeftTheBall)
{
    // The options picture: background with a block of another colour where the ball was left.
    std::vector<uint8_t> file(7 + 64000, 6);
    const uint8_t header[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA}; // 64000 bytes at A000:0000
    std::copy(header, header + 7, file.begin());
    for (int y = 40; y <= 60; ++y)
        for (int x = 40; x <= 60; ++x)
            file[size_t(7 + y * 320 + x)] = 5;
    std::ofstream(m.dir / "options.ark", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), 64007);
    g.PaletteFileName = "pal.hok";
    LoadPalette(g);
    g.BrickSet = 1;
    CutLevelSprites(g);
    g.OptionsFromTitle = 1;
    g.Options.OptBallX = 50;
    g.Options.OptBallY = 50;
    m.pc.Mouse().SetPosition(160, 100);
    ASSERT_EQ(RunOptions(g), Screen::Continue);
    EXPECT_TRUE(visit.entered);
    EXPECT_EQ(m.pc.VideoMemory()[50 * 320 + 50], 5);
    EXPECT_EQ(m.pc.VideoMemory()[165 * 320 + 170], 6) << "the paddle was painted over after its pass";
}

} // namespace
} // namespace blx
