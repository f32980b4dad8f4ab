// The intro script ("intro.scr") that aaplay plays: pictures, palette fades and pauses.
#pragma once
#include "formats/Names.h"

#include <string>
#include <vector>

namespace blxkit {

// The script is text, one step a line after the first line "BLXINTRO 1"; '#' lines are comments:
//   picture NAME.ark NAME.hok   put the picture up with the colours black
//   fadein N                    N frames (70 a second) from black up to the palette
//   fadeout N                   N frames from the palette down to black
//   flash N                     N frames from the palette up to white
//   fadewhite N                 N frames from white down to the palette
//   wait N                      N frames of nothing
struct IntroStep
{
    enum Kind
    {
        Picture,
        FadeIn,
        FadeOut,
        Flash,
        FadeWhite,
        Wait
    } kind;
    std::string picture, palette;
    int frames = 0;
};

// Parses a script; anything wrong is a ToolError "NAME:LINE: what".
std::vector<IntroStep> ParseIntroScript(const std::string& text, const std::string& name);
// Whether a name is a plain file name of the working folder: the game's rule (formats/Names.h).
using blx::IsPlainName;
// Frames the whole script lasts.
int ScriptFrames(const std::vector<IntroStep>& steps);

} // namespace blxkit
