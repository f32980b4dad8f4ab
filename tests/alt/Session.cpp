// blxalt on the data set our builder makes, through options, practice play, the high-score table and
// back: read by read and with the fast path (clock readings and delay passes let pass at once), every
// frame's state, picture, time and counts are the same.
#include "pc/SessionKit.h"

namespace blx {
namespace {

TEST(AltSession, EveryFrameIsTheSameReadByRead)
{
    test::ExpectSameFramesReadByRead(test::PracticeSession());
}

} // namespace
} // namespace blx
