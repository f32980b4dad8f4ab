// The intro player's script run into a sink that records what it is shown: the frames, the fades'
// levels, the frames with nothing new, and stopping when the sink says so.
#include "intro/IntroPlayer.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

struct Recorder : IntroSink
{
    struct Shown
    {
        const ScreenImage* picture;
        std::array<uint8_t, 3> colour1;
        bool changed;
    };
    std::vector<Shown> frames;
    size_t stopAfter = 1000;

    bool Frame(const IntroFrame& frame, bool changed) override
    {
        frames.push_back({frame.picture, frame.levels[1], changed});
        return frames.size() < stopAfter;
    }
};

// A script over one picture whose colour 1 is (63, 32, 0).
Intro Script(const std::string& text)
{
    Intro intro;
    intro.steps = blx::ParseIntroScript("BLXINTRO 1\n" + text, "test.scr");
    Intro::Art art;
    art.palette.rgb[1] = {63, 32, 0};
    for (const auto& s : intro.steps)
        if (s.kind == blx::IntroStep::Picture)
            intro.art[s.picture + "|" + s.palette] = art;
    return intro;
}

TEST(PlayIntro, EachFrameShowsTheFadesLevelsInEightBits)
{
    const Intro intro = Script("wait 2\npicture a.ark a.hok\nfadein 10\nwait 3\nflash 4\nfadeout 5\n");
    Recorder r;
    PlayIntro(intro, r);
    ASSERT_EQ(r.frames.size(), 24u);
    EXPECT_EQ(r.frames[0].picture, nullptr) << "nothing before the first picture";
    EXPECT_TRUE(r.frames[0].changed);
    EXPECT_FALSE(r.frames[1].changed);
    const ScreenImage* picture = &intro.art.begin()->second.picture;
    EXPECT_EQ(r.frames[2].picture, picture);
    EXPECT_EQ(r.frames[2].colour1, (std::array<uint8_t, 3>{24, 12, 0})); // a tenth of the way up (6, 3)
    EXPECT_EQ(r.frames[11].colour1, (std::array<uint8_t, 3>{255, 130, 0}));
    for (size_t f = 12; f < 15; ++f) // the wait: nothing new to show
        EXPECT_FALSE(r.frames[f].changed) << f;
    EXPECT_TRUE(r.frames[15].changed);
    EXPECT_EQ(r.frames[18].colour1, (std::array<uint8_t, 3>{255, 255, 255})); // the flash's white
    EXPECT_EQ(r.frames[23].colour1, (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(PlayIntro, StopsAtOnceWhenTheSinkSaysSo)
{
    Recorder r;
    r.stopAfter = 3;
    PlayIntro(Script("picture a.ark a.hok\nfadein 50\n"), r);
    EXPECT_EQ(r.frames.size(), 3u);
}

} // namespace
} // namespace blx
