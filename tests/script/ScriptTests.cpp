// The script format of the headless host.
#include "script/Script.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

using Kind = ScriptCommand::Kind;

// Parses script text with ParseScript and checks the commands it returns, then parses malformed
// text and checks the ScriptError it throws. The first test reads one session's result by index,
// so the expectations follow the order of the text. The second parses each bad text on its own and
// compares the line number carried by the error.
TEST(Script, EveryCommand)
{
    const auto s = ParseScript("# a session\n"
                               "\n"
                               "wait 70\r\n"
                               "  mouse 10 20\n"
                               "mouse 319 199 5\n"
                               "buttons 3\n"
                               "key Esc\n"
                               "key #\n"
                               "key  \n"
                               "type Hi\\nyou\\\\\n"
                               "snap out/pic 1.png\n"
                               "screen s.txt\n"
                               "state st.json\n"
                               "tones t.txt\n"
                               "shot big.png\n"
                               "shot 960x720  a b.png\n"
                               "shot 960x720\n");
    // The text has 17 lines, but the comment and the blank line give no command. The check is
    // fatal because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(s.size(), 15u);
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_EQ(s[0].frames, 70);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].kind, Kind::Mouse);
    EXPECT_EQ(s[1].x, 10);
    EXPECT_EQ(s[1].y, 20);
    // Left out, the buttons stay unset, which differs from a given 0.
    EXPECT_FALSE(s[1].buttons);
    EXPECT_EQ(*s[2].buttons, 5);
    EXPECT_EQ(s[3].kind, Kind::Buttons);
    EXPECT_EQ(*s[3].buttons, 3);
    EXPECT_EQ(s[4].keys, (std::vector<KeyStroke>{{27, 0x01}}));
    EXPECT_EQ(s[5].keys[0].ascii, '#') << "a # after the command is a key, not a comment";
    // The first space ends the command word and the second is the key; a bare "key" is an error.
    EXPECT_EQ(s[6].keys[0].ascii, ' ');
    // H, i, Enter, y, o, u and one backslash: each escape pair gives a single stroke.
    ASSERT_EQ(s[7].keys.size(), 7u);
    EXPECT_EQ(s[7].keys[2], (KeyStroke{13, 0x1C})) << "\\n is Enter";
    EXPECT_EQ(s[7].keys[6].ascii, '\\');
    EXPECT_EQ(s[8].kind, Kind::Snap);
    EXPECT_EQ(s[8].file, "out/pic 1.png");
    EXPECT_EQ(s[9].kind, Kind::Screen);
    EXPECT_EQ(s[10].kind, Kind::State);
    EXPECT_EQ(s[11].kind, Kind::Tones);
    EXPECT_EQ(s[11].line, 14);
    EXPECT_EQ(s[12].kind, Kind::Shot);
    EXPECT_EQ(s[12].file, "big.png");
    EXPECT_EQ(s[12].width, 1280);
    EXPECT_EQ(s[12].height, 960);
    EXPECT_EQ(s[13].file, "a b.png");
    EXPECT_EQ(s[13].width, 960);
    EXPECT_EQ(s[13].height, 720);
    EXPECT_EQ(s[14].file, "960x720") << "a size alone is the file's name";
}

TEST(Script, BadLinesAreReportedWithTheirNumber)
{
    struct Case
    {
        const char* text;
        int line;
    };
    // 320 and 200 lie one past the 319 and 199 accepted above.
    const Case cases[] = {
        {"jump 3", 1},
        {"wait\n", 1},
        {"wait -1", 1},
        {"wait 5x", 1},
        {"# ok\nmouse 1", 2},
        {"mouse 320 0", 1},
        {"mouse 0 200", 1},
        {"mouse 1 2 8", 1},
        {"buttons", 1},
        {"buttons 9", 1},
        {"key Escape", 1},
        {"key", 1},
        {"\n\nsnap", 3},
        {"type €", 1},
        {"Wait 1", 1},
        {"wait 1 2", 1},
        {"shot", 1},
        {"shot 0x5 a.png", 1},
        {"shot 9000x5 a.png", 1},
        {"shot 5x a.png", 1},
    };
    for (const auto& c : cases) {
        try {
            ParseScript(c.text);
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line, c.line) << c.text;
            EXPECT_NE(std::string(e.what()), "") << c.text;
        }
    }
}

} // namespace
} // namespace blx
