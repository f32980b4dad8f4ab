// A fatal stop's message box: when it is shown, and that it shows the line standard error got.
#include "programs/HostMain.h"
#include "window/Desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace blx {
namespace {

// Each row fills StartedFrom in the order terminal, display, windowless, the order in which a
// failure prints them. The box needs a display, no terminal and no window-less driver, all at
// once; one wrong flag is enough to refuse it.
TEST(FatalBox, ShownOnlyForAStartFromTheDesktopWithADisplay)
{
    struct Case
    {
        StartedFrom start;
        bool box;
    };
    const Case cases[] = {
        {{false, true, false}, true},   // from a desktop launcher
        {{true, true, false}, false},   // from a terminal: standard error is seen there
        {{false, false, false}, false}, // no display to show it on
        {{false, true, true}, false},   // SDL's window-less driver (the tests')
        {{true, false, true}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FatalWantsABox(c.start), c.box)
            << c.start.terminal << " " << c.start.display << " " << c.start.windowless;
}

TEST(FatalBox, TheStartReadsTheDisplayAndTheVideoDriver)
{
    struct Case
    {
        const char *display, *wayland, *driver;
        bool hasDisplay, windowless;
    };
    // An empty variable counts as no display, and either display variable alone is enough. The
    // driver is judged separately: with ":1" and "dummy" the start has a display and is
    // window-less too. The terminal flag goes unchecked, as it depends on how the tests are run.
    const Case cases[] = {
        {":0", nullptr, nullptr, true, false},
        {nullptr, "wayland-0", "x11", true, false},
        {"", "", nullptr, false, false},
        {":1", nullptr, "dummy", true, true},
        {nullptr, nullptr, "offscreen", false, true},
    };
    // A null value removes the variable, while "" sets it to empty; the table needs both, and
    // setenv cannot take a null value.
    const auto put = [](const char* name, const char* value) {
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // Copies, because a later setenv or unsetenv may invalidate what getenv returned; nullopt
    // keeps unset apart from empty.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
        saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    for (const auto& c : cases) {
        put("DISPLAY", c.display);
        put("WAYLAND_DISPLAY", c.wayland);
        put("SDL_VIDEODRIVER", c.driver);
        const StartedFrom start = ThisStart();
        EXPECT_EQ(start.display, c.hasDisplay) << (c.display ? c.display : "-");
        EXPECT_EQ(start.windowless, c.windowless) << (c.driver ? c.driver : "-");
    }
    // The environment belongs to the whole process, so later tests would see the last row's
    // values. The checks above are EXPECTs, which let a failing run still get here.
    for (size_t i = 0; i < saved.size(); ++i)
        put(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

TEST(FatalBox, TheLineIsBrokenAtBlanksToFitTheBox)
{
    struct Case
    {
        const char *line, *text;
    };
    // At width 7, "aaa bbb" just fits, and the blank at the break becomes the newline. Of the
    // three blanks in "aaaa   bb", two stay and the third turns into the break.
    const Case cases[] = {
        {"Out of", "Out of"},
        {"aaa bbb ccc ddd", "aaa bbb\nccc ddd"},
        {"aaa bbbbbbbbbbb c", "aaa\nbbbbbbbbbbb\nc"}, // a longer word stays whole
        {"aaaa   bb", "aaaa  \nbb"},                  // blanks in the line are kept
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrappedForBox(c.line, 7), c.text) << c.line;
}

TEST(FatalBox, TheBoxGetsTheLastLineStandardErrorGot)
{
    std::ostringstream to;
    LineKeepingStream err(to);
    EXPECT_EQ(err.LastLine(), "");
    err << "blxmain: cannot write the save folder /s (denied): what the game saves is kept for this run "
           "only\n";
    // This line arrives in pieces, by <<, put and a flush, and none of them may end it: only the
    // newline does.
    err << "blxmain: File not found: ";
    err.put('L');
    err << "007.LEV" << std::flush;
    EXPECT_EQ(
        err.LastLine(),
        "blxmain: cannot write the save folder /s (denied): what the game saves is kept for this run only")
        << "a line is taken once it ends";
    err << '\n';
    EXPECT_EQ(err.LastLine(), "blxmain: File not found: L007.LEV");
    EXPECT_EQ(to.str(),
              "blxmain: cannot write the save folder /s (denied): what the game saves is kept for this "
              "run only\nblxmain: File not found: L007.LEV\n")
        << "everything is passed on as written";
}

} // namespace
} // namespace blx
