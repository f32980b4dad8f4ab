// Keyboard line entry: what a typed line gives, the echo, Backspace, and "Redo from start".
#include "ScreenKit.h"

namespace blx {
namespace {

using test::ScreenMachine;

TEST(ParseEntry, BlanksQuotesAndCommas)
{
    const struct
    {
        std::string line;
        std::optional<std::string> entry;
    } cases[] = {
        {"abc", "abc"},
        {" \t abc", "abc"},
        {"a b  ", "a b"},
        {"a\tb\t", "a\tb\t"}, // only blanks are dropped at the end
        {"", ""},
        {"   ", ""},
        {"\"a, b\"", "a, b"},
        {"  \" x \"  ", " x "}, // blanks inside the quotes stay, blanks after them go
        {"\"\"", ""},
        {"\"open", "open"}, // a quote that is never closed runs to the end
        {"a\"b", "a\"b"},   // a quote inside an entry is a character
        {"a,b", std::nullopt},
        {",", std::nullopt},
        {"\"ab\"c", std::nullopt},
        {"\"ab\" ,", std::nullopt},
        {"\"ab\"\"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseEntry(c.line), c.entry) << "[" << c.line << "]";
}

struct LineEntry : ::testing::Test
{
    ScreenMachine m;
    Game& g = m.g();
    void SetUp() override
    {
        m.Limit(5000);
        SetTextColour(g, 20);
    }
};

TEST_F(LineEntry, EchoesInTheCurrentColourAndMovesToTheNextRowAfterEnter)
{
    MoveTextCursor(g, 15, 11);
    SetTextColour(g, 255);
    m.Type("Ann B\r");
    EXPECT_EQ(ReadLine(g, "Name:"), "Ann B");
    EXPECT_EQ(m.TextAt(15, 11, 10), "Name:Ann B");
    EXPECT_EQ(m.TextColourAt(15, 16), 255);
    EXPECT_EQ(g.CursorRow, 16);
    EXPECT_EQ(g.CursorColumn, 1);
}

TEST_F(LineEntry, BackspaceTakesBackTheLastCharacterAndItsEcho)
{
    MoveTextCursor(g, 5, 38);
    // c and d wrap onto the next row; three Backspaces take them and b back.
    m.Type("abcd\b\b\bx\r");
    EXPECT_EQ(ReadLine(g, ">"), "ax");
    EXPECT_EQ(m.TextAt(5, 38, 3), ">ax");
    EXPECT_EQ(m.TextAt(6, 1, 2), "  ");
    m.Type("\b\bz\b\b\bk\r"); // Backspace with nothing typed leaves the prompt alone
    MoveTextCursor(g, 8, 1);
    EXPECT_EQ(ReadLine(g, "P"), "k");
    EXPECT_EQ(m.TextAt(8, 1, 3), "Pk ");
}

TEST_F(LineEntry, RefusedLineIsAnsweredWithRedoFromStartAndTypedAgain)
{
    MoveTextCursor(g, 15, 11);
    m.Type("a,b\r\"x\"y\rok\r");
    EXPECT_EQ(ReadLine(g, "Name:"), "ok");
    EXPECT_EQ(m.TextAt(15, 11, 8), "Name:a,b");
    EXPECT_EQ(m.TextAt(16, 1, 15), "Redo from start");
    EXPECT_EQ(m.TextAt(17, 1, 9), "Name:\"x\"y");
    EXPECT_EQ(m.TextAt(18, 1, 15), "Redo from start");
    EXPECT_EQ(m.TextAt(19, 1, 7), "Name:ok");
}

TEST_F(LineEntry, ExtendedKeysAndControlCharactersAreNotTaken)
{
    MoveTextCursor(g, 3, 1);
    m.pc.Keys().Push(0, scan::Left);
    m.pc.Keys().Push(27, scan::Esc);
    m.Type("a\tb\r");
    EXPECT_EQ(ReadLine(g, ""), "a\tb");
    EXPECT_EQ(m.TextAt(3, 1, 4), "a b ");
}

TEST_F(LineEntry, ALineHoldsAtMost255Characters)
{
    MoveTextCursor(g, 1, 1);
    m.Type(std::string(300, 'w') + "\r");
    EXPECT_EQ(ReadLine(g, ""), std::string(255, 'w'));
}

} // namespace
} // namespace blx
