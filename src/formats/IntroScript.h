// The intro script ("intro.scr") that the intro player plays: pictures, palette fades and pauses;
// read by the player, checked and written by the data builder.
#pragma once

#include <string>
#include <vector>

namespace blx {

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

// Parses a script; anything wrong is a FormatError "NAME:LINE: what". The names of a picture step
// are plain file names of the working folder (formats/Names.h).
std::vector<IntroStep> ParseIntroScript(const std::string& text, const std::string& name);
// The file "intro.scr" of a script: checked as ParseIntroScript does, its lines ended with CR LF.
std::string IntroScriptFile(const std::string& text, const std::string& name);
// Frames the whole script lasts.
int ScriptFrames(const std::vector<IntroStep>& steps);

} // namespace blx
