// Keys by name, their BIOS codes, and characters between UTF-8 and code page 437.
#include "input/Keys.h"
#include "pc/Keyboard.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

// Words such as Enter and Right match in any case, but a single character keeps its own: "a" and
// "A" share scan code 0x1E and differ in the character byte. A shifted character carries the scan
// code of the key it sits on, while "é", given in UTF-8, becomes code page 437's 0x82 with scan
// code 0.
TEST(Keys, NamesGiveTheBiosCodes)
{
    const std::pair<const char*, KeyStroke> cases[] = {
        {"Esc", {27, scan::Esc}},  {"enter", {13, scan::Enter}}, {"Backspace", {8, scan::Backspace}},
        {"Tab", {9, scan::Tab}},   {"Up", {0, scan::Up}},        {"Down", {0, scan::Down}},
        {"Left", {0, scan::Left}}, {"RIGHT", {0, scan::Right}},  {"F1", {0, 0x3B}},
        {"F10", {0, 0x44}},        {"a", {'a', 0x1E}},           {"A", {'A', 0x1E}},
        {"+", {'+', 0x0D}},        {"-", {'-', 0x0C}},           {"5", {'5', 0x06}},
        {"Space", {' ', 0x39}},    {"#", {'#', 0x04}},           {"é", {0x82, 0}},
    };
    for (const auto& [name, key] : cases) {
        const auto k = NamedKey(name);
        ASSERT_TRUE(k) << name;
        EXPECT_EQ(*k, key) << name;
    }
    // The last one is the euro sign in UTF-8: a well-formed single character, refused because code
    // page 437 has no place for it.
    for (const char* bad : {"", "F11", "Escape!", "ab", "\xE2\x82\xAC"})
        EXPECT_FALSE(NamedKey(bad)) << bad;
}

// This proves only that KeyName and NamedKey undo each other; the literal codes in the next test
// catch a mistake made the same way in both.
TEST(Keys, EveryKeyCanBeWrittenDownAndReadBack)
{
    std::vector<KeyStroke> keys;
    // Printable ASCII starts at the space, which needs a word for its name, and stops before 0x7F.
    for (int c = 0x20; c < 0x7F; ++c)
        keys.push_back(CharacterKey(uint8_t(c)));
    for (const char* name : {"Esc", "Enter", "Backspace", "Tab", "Up", "Down", "Left", "Right", "Home", "End",
                             "PgUp", "PgDn", "Insert", "Delete", "F1", "F5", "F10"})
        keys.push_back(*NamedKey(name));
    keys.push_back(CharacterKey(0x81));
    for (const auto& k : keys) {
        const auto back = NamedKey(KeyName(k));
        ASSERT_TRUE(back) << KeyName(k);
        EXPECT_EQ(*back, k) << KeyName(k);
    }
}

// The table both ways against literal BIOS codes, so an entry wrong in both directions shows.
TEST(Keys, KeysHaveTheirNamesAndCodes)
{
    const std::pair<KeyStroke, const char*> cases[] = {
        {{0, 0x47}, "Home"},    {{0, 0x4F}, "End"},    {{0, 0x49}, "PgUp"},      {{0, 0x51}, "PgDn"},
        {{0, 0x52}, "Insert"},  {{0, 0x53}, "Delete"}, {{0, 0x48}, "Up"},        {{0, 0x50}, "Down"},
        {{0, 0x4B}, "Left"},    {{0, 0x4D}, "Right"},  {{0, 0x3F}, "F5"},        {{0, 0x43}, "F9"},
        {{27, 0x01}, "Esc"},    {{13, 0x1C}, "Enter"}, {{8, 0x0E}, "Backspace"}, {{9, 0x0F}, "Tab"},
        {{' ', 0x39}, "Space"}, {{'q', 0x10}, "q"},    {{'Z', 0x2C}, "Z"},       {{'0', 0x0B}, "0"},
        {{'=', 0x0D}, "="},     {{0x81, 0}, "ü"},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(KeyName(key), name) << name;
        const auto k = NamedKey(name);
        ASSERT_TRUE(k) << name;
        EXPECT_EQ(*k, key) << name;
    }
    EXPECT_EQ(CharacterKey('q'), (KeyStroke{'q', 0x10}));
    EXPECT_EQ(CharacterKey(' '), (KeyStroke{' ', 0x39}));
    EXPECT_EQ(CharacterKey(0x81), (KeyStroke{0x81, 0}));
}

TEST(Keys, Utf8ToCodePage437)
{
    EXPECT_EQ(*Utf8ToCp437("Az9"), (std::vector<uint8_t>{'A', 'z', '9'}));
    // Seven bytes of UTF-8 (two, three and two) come out as three, one for each character.
    EXPECT_EQ(*Utf8ToCp437("Ü╔ß"), (std::vector<uint8_t>{0x9A, 0xC9, 0xE1}));
    // One character without a counterpart fails the whole conversion; nothing is substituted for
    // it.
    EXPECT_FALSE(Utf8ToCp437("€"));
    EXPECT_FALSE(Utf8ToCp437("\xC3")); // cut short
}

} // namespace
} // namespace blx
