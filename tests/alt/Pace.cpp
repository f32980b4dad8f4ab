// blxalt keeps blxmain's pace without looking at the display: a frame of play, its work and its one
// full delay, lasts about one display frame of emulated time.
#include "AltGame.h"

namespace blx {
namespace {

using test::AltGame;

TEST_F(AltGame, PlayFramesLastAboutOneDisplayFrame)
{
    EnterPlay();
    const struct
    {
        const char* what;
        uint16_t buttons;
    } cases[] = {{"ball on the paddle", 0}, {"ball in play", 1}};
    for (const auto& c : cases) {
        m.pc.Mouse().SetButtons(c.buttons);
        constexpr int Frames = 300;
        const uint64_t start = m.pc.Now();
        for (int frame = 0; frame < Frames; ++frame)
            ASSERT_EQ(PlayFrame(g), Screen::Continue) << c.what;
        const double perFrame = double(m.pc.Now() - start) / Frames / double(Pc::FrameNs);
        EXPECT_NEAR(perFrame, 1.0, 0.1) << c.what << ": display frames per frame of play";
    }
}

} // namespace
} // namespace blx
