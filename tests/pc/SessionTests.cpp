// blxmain on the data set our builder makes, through probe, options, practice play, the high-score
// table and back: read by read and with the fast path, every frame's state, picture, time and counts
// are the same.
#include "SessionKit.h"

namespace blx {
namespace {

TEST(Session, EveryFrameIsTheSameReadByRead)
{
    test::ExpectSameFramesReadByRead(test::PracticeSession());
}

} // namespace
} // namespace blx
