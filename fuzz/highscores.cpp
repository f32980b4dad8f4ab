// The high-score table on any file: UpdateHighScores reads it, shows it and writes it back (with a
// score too low to enter it). A table it wrote must read back as written: a second pass over the
// written file reads the same rows and writes the same bytes.
#include "FuzzKit.h"
#include "screens/Screens.h"

#include <cstdlib>
#include <string>

namespace {

// One pass of the table screen; the written table, or nothing when the reader stopped.
std::optional<std::vector<uint8_t>> Pass(blx::fuzz::Machine& m)
{
    m.g().Score = -32768;
    m.pc.Keys().Push(' ', blx::scan::Space); // ends the wait for the player
    bool done = false;
    blx::fuzz::Stops([&] {
        blx::UpdateHighScores(m.g());
        done = true;
    });
    return done ? m.pc.Files().Read("hiscrs.pnt") : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    blx::fuzz::Machine m;
    // The picture behind the table: one pixel, enough for the reader.
    const uint8_t picture[] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x01, 0x00, 0x07};
    m.Put("hiscrs.ark", picture);
    m.Put("hiscrs.pnt", {data, size});
    const auto first = Pass(m);
    if (!first)
        return 0;
    const auto names = m.g().HighScores.HighScoreName;
    const auto values = m.g().HighScores.HighScoreValue;
    const auto ranks = m.g().HighScores.HighScoreRank;
    const auto second = Pass(m);
    if (!second || *second != *first || m.g().HighScores.HighScoreName != names ||
        m.g().HighScores.HighScoreValue != values || m.g().HighScores.HighScoreRank != ranks)
        std::abort(); // the table as written does not read back as written
    return 0;
}
