/*
 * Turns the script text into steps in one pass, line by line, and throws at the first line that
 * breaks the format. IntroScriptFile runs the same parse before it builds its output, so a text it
 * returns has passed ParseIntroScript. ScriptFrames adds up parsed steps and checks nothing
 * itself.
 */
#include "formats/IntroScript.h"

#include "formats/FormatError.h"
#include "formats/Names.h"

#include <sstream>

namespace blx {

std::vector<IntroStep> ParseIntroScript(const std::string& text, const std::string& name)
{
    std::vector<IntroStep> steps;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    // Throws on every call, so the code after a failed test can rely on that test having passed.
    auto fail = [&](const std::string& what) {
        throw FormatError(name + ":" + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // Skipped lines still count in lineNo. The empty test goes first because w[0] needs a
        // word.
        if (w.empty() || w[0][0] == '#')
            continue;
        if (!header) {
            if (w.size() != 2 || w[0] != "BLXINTRO" || w[1] != "1")
                fail("not an intro script (the first line must be \"BLXINTRO 1\")");
            header = true;
            continue;
        }
        IntroStep step{IntroStep::Wait, "", "", 0};
        if (w[0] == "picture") {
            if (w.size() != 3)
                fail("picture takes a picture and a palette name");
            if (!IsPlainName(w[1]) || !IsPlainName(w[2]))
                fail("picture: names must be plain file names of the data folder");
            step.kind = IntroStep::Picture;
            step.picture = w[1];
            step.palette = w[2];
        } else {
            static const std::pair<const char*, IntroStep::Kind> kinds[] = {
                {"fadein", IntroStep::FadeIn},
                {"fadeout", IntroStep::FadeOut},
                {"flash", IntroStep::Flash},
                {"fadewhite", IntroStep::FadeWhite},
                {"wait", IntroStep::Wait}};
            bool known = false;
            for (const auto& [word, kind] : kinds)
                if (w[0] == word) {
                    known = true;
                    step.kind = kind;
                }
            if (!known)
                fail("unknown step '" + w[0] + "'");
            // At most four characters, all digits, so std::stoi below can neither throw nor
            // overflow: "0070" reads 70, while "+5" and "01000" fail here.
            if (w.size() != 2 || w[1].find_first_not_of("0123456789") != std::string::npos || w[1].size() > 4)
                fail(w[0] + " takes a number of frames");
            step.frames = std::stoi(w[1]);
            if (step.frames < 1 || step.frames > 1000)
                fail(w[0] + ": frames must be 1..1000");
        }
        if (step.kind != IntroStep::Picture && step.kind != IntroStep::Wait && steps.empty())
            fail("a fade needs a picture before it");
        steps.push_back(step);
    }
    // Still without a header here only when every line was blank or a comment; any other first
    // line has failed above.
    if (!header)
        throw FormatError(name + ": empty intro script");
    if (steps.empty())
        throw FormatError(name + ": the script has no steps");
    return steps;
}

std::string IntroScriptFile(const std::string& text, const std::string& name)
{
    // The steps are dropped: the call is here to throw on a bad script before any output is built.
    ParseIntroScript(text, name);
    std::string out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Without this, a source with CR LF line ends would come out with CR CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += line + "\r\n";
    }
    return out;
}

int ScriptFrames(const std::vector<IntroStep>& steps)
{
    int n = 0;
    // A picture step holds 0 frames, so a picture, "fadein 35" and "wait 70" make 105.
    for (const auto& s : steps)
        n += s.frames;
    return n;
}

} // namespace blx
