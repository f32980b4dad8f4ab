// The intro player's script run, with no window behind it: the pictures the script names are read,
// and each frame's picture (320 x 200 colour indices) and 256 colours (8-bit levels, fades in
// between) go to a sink that shows them and waits for the next frame. aaplay's window and the browser
// page are such sinks.
#pragma once
#include "formats/IntroScript.h"
#include "formats/PaletteFile.h"
#include "formats/ScreenImage.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace blx {

// One frame as the intro shows it.
struct IntroFrame
{
    const ScreenImage* picture = nullptr;             // nothing before the script's first picture
    std::array<std::array<uint8_t, 3>, 256> levels{}; // red, green, blue 0..255 of each colour
};

class IntroSink
{
public:
    virtual ~IntroSink() = default;
    // Shows `frame` (`changed` is false when it is the frame shown last) and waits until the next
    // frame is due, 70 a second; false stops the intro (a key, a click, the window closed).
    virtual bool Frame(const IntroFrame& frame, bool changed) = 0;
};

// A script with every picture and palette it names.
struct Intro
{
    struct Art
    {
        ScreenImage picture;
        Palette palette;
    };
    std::vector<IntroStep> steps;
    std::map<std::string, Art> art; // by "picture|palette"
};

// Reads the script `name` (a plain file name of the working folder) and everything it names;
// anything missing or broken is a FormatError.
Intro LoadIntro(const std::string& name);
// The script's frames, one Frame call each, until the end or the sink stops it.
void PlayIntro(const Intro& intro, IntroSink& sink);

} // namespace blx
