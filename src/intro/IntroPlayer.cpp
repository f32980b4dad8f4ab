/*
 * Loads an intro script with its art, then plays it by blending the 256 colours from frame to
 * frame and passing each frame to the sink. Everything is read before playing starts, so no file
 * is opened between frames. Frames point at pictures inside the Intro, which must therefore
 * outlive any use of them.
 */
#include "intro/IntroPlayer.h"

#include "formats/Colours.h"
#include "formats/FormatError.h"
#include "formats/Names.h"

#include <algorithm>

namespace blx {
namespace {

using Levels = std::array<std::array<double, 3>, 256>; // 6-bit levels, fractions allowed

// Loading and playing must build the same key, or the lookup in PlayIntro throws.
std::string Key(const IntroStep& s)
{
    return s.picture + "|" + s.palette;
}

// 6-bit levels (0..63, fractions allowed) as 8-bit levels.
uint8_t Level8(double level)
{
    // Adding 0.5 before the cut to an integer rounds to nearest; 63.5 still becomes 63, so the
    // level stays within 6 bits.
    return WidenLevel(uint8_t(std::clamp(level, 0.0, 63.0) + 0.5));
}

} // namespace

Intro LoadIntro(const std::string& name)
{
    if (!IsPlainName(name))
        throw FormatError(name + ": only a plain file name of the working folder can be played");
    constexpr size_t ScriptLimit = 64 << 20; // as much as the tools read of a file
    const auto text = ReadFormatFile(name, ScriptLimit, Longer::Refuse);
    Intro intro;
    intro.steps = ParseIntroScript(std::string(text.begin(), text.end()), name);
    for (const auto& s : intro.steps)
        if (s.kind == IntroStep::Picture && !intro.art.count(Key(s)))
            intro.art[Key(s)] = {ReadArk(s.picture), ReadPalette(s.palette)};
    return intro;
}

void PlayIntro(const Intro& intro, IntroSink& sink)
{
    const Intro::Art* current = nullptr;
    Levels shown{};
    IntroFrame frame, last;
    bool first = true;
    const auto next = [&]() {
        frame.picture = current ? &current->picture : nullptr;
        for (size_t i = 0; i < 256; ++i)
            for (size_t k = 0; k < 3; ++k)
                frame.levels[i][k] = Level8(shown[i][k]);
        // `first` is needed because a black opening frame without a picture equals the initial
        // `last` and would be reported as unchanged.
        const bool changed = first || frame.picture != last.picture || frame.levels != last.levels;
        first = false;
        last = frame;
        return sink.Frame(frame, changed);
    };
    for (const auto& s : intro.steps) {
        if (s.kind == IntroStep::Picture) {
            // A picture step sends no frame itself. It starts the picture in black, so it stays
            // unseen until a later step raises the colours.
            current = &intro.art.at(Key(s));
            for (auto& c : shown)
                c = {0, 0, 0};
            continue;
        }
        // Starting from the colours shown lets a fade continue where the step before ended. Kinds
        // without a case below keep both ends equal and so hold the image.
        Levels from = shown, to = shown;
        for (size_t i = 0; i < 256; ++i)
            for (size_t k = 0; k < 3; ++k) {
                const double target = current ? current->palette.rgb[i][k] : 0;
                switch (s.kind) {
                case IntroStep::FadeIn:
                    to[i][k] = target;
                    break;
                case IntroStep::FadeOut:
                    to[i][k] = 0;
                    break;
                case IntroStep::Flash:
                    to[i][k] = 63;
                    break;
                case IntroStep::FadeWhite:
                    from[i][k] = 63;
                    to[i][k] = target;
                    break;
                default:
                    break;
                }
            }
        // Counting from 1 makes the last frame land exactly on the target: 0 to 40 in 4 frames
        // gives 10, 20, 30, 40. A step of 0 frames changes nothing.
        for (int f = 1; f <= s.frames; ++f) {
            const double t = double(f) / s.frames;
            for (size_t i = 0; i < 256; ++i)
                for (size_t k = 0; k < 3; ++k)
                    shown[i][k] = from[i][k] + (to[i][k] - from[i][k]) * t;
            if (!next())
                return;
        }
    }
}

} // namespace blx
