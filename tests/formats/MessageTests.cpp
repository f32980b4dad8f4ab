// The one rule for a line to the player: the program's name first, control bytes escaped, an
// overlong value or line cut with "...", one line.
#include "formats/Files.h"
#include "formats/Message.h"

#include <gtest/gtest.h>

#include <sstream>

namespace blx {
namespace {

TEST(Message, ALineNamesTheProgramAndShowsHostileBytesEscaped)
{
    struct Case
    {
        std::string_view text;
        std::string line;
    };
    const Case cases[] = {
        {"no sound device: playing silent", "blxmain: no sound device: playing silent"},
        {"--svga \x1b]0;owned\x07", "blxmain: --svga \\x1b]0;owned\\x07"},
        {"two\nlines\r", "blxmain: two\\nlines"},
        {std::string_view("a\0b", 3), "blxmain: a\\x00b"},
        {"tab\tand del\x7f", "blxmain: tab\\tand del\\x7f"},
        {"caf\xc3\xa9 stays", "blxmain: caf\xc3\xa9 stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerLine("blxmain", c.text), c.line);
    EXPECT_EQ(PlayerLine("", "alone"), "alone");
    std::ostringstream out;
    Tell(out, "blxtool", "x\n");
    EXPECT_EQ(out.str(), "blxtool: x\n");
}

TEST(Message, OverlongValuesAndLinesAreCutWithAnEllipsis)
{
    const std::string bad(4 << 20, 'a'); // a 4 MB line of a settings file
    const std::string line = PlayerLine("blxmain", "blx.conf line 1: " + bad);
    EXPECT_EQ(line.size(), PlayerLineLimit);
    EXPECT_EQ(line.substr(0, 26), "blxmain: blx.conf line 1: ");
    EXPECT_EQ(line.substr(line.size() - 3), "...");

    std::string escapes, characters;
    for (size_t i = 0; i < (ShownValueLimit - 3) / 4; ++i)
        escapes += "\\x1b";
    for (size_t i = 0; i < (ShownValueLimit - 3) / 2; ++i)
        characters += "\xc3\xa9";
    struct Case
    {
        std::string value, shown;
    };
    const Case cases[] = {
        {std::string(ShownValueLimit, 'x'), std::string(ShownValueLimit, 'x')}, // fits: not cut
        {std::string(ShownValueLimit + 1, 'x'), std::string(ShownValueLimit - 3, 'x') + "..."},
        {std::string(ShownValueLimit, '\x1b'), escapes + "..."},       // an escape is never cut in two
        {characters + "\xc3\xa9\xc3\xa9\xc3\xa9", characters + "..."}, // nor a UTF-8 character
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.value), c.shown);
}

TEST(Message, AFileErrorShowsAHostileNameShortOnOneLine)
{
    const std::string name = "/save/\x1b]0;owned\x07" + std::string(1000, 'n');
    const FileError e(FileError::Kind::Link, name, "a symbolic link, not replaced");
    const std::string what = e.what();
    EXPECT_EQ(what.find('\x1b'), std::string::npos);
    EXPECT_LT(what.size(), ShownValueLimit + 40);
    EXPECT_NE(what.find("...: a symbolic link, not replaced"), std::string::npos) << what;
}

} // namespace
} // namespace blx
