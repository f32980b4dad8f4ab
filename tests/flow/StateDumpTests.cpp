// The state dump: one JSON object with every variable under its own name, arrays from their lower bound.
#include "../play/PlayKit.h"
#include "flow/StateDump.h"

#include <cctype>
#include <cstring>
#include <map>

namespace blx {
namespace {

// A small JSON reader: values as their source text, objects as maps, arrays as lists of texts.
struct Json
{
    // Held by reference, so the text must outlive the reader.
    const std::string& s;
    // The one position that all methods share and move forward. Each leaves it just behind what it
    // read, so after the outermost object it shows whether anything follows.
    size_t at = 0;

    // The cast to uint8_t matters: isspace is undefined for negative values, which bytes above 127
    // can be as plain char.
    void Blank()
    {
        while (at < s.size() && std::isspace(uint8_t(s[at])))
            ++at;
    }
    // Takes the character if it comes next after blanks, and otherwise moves past the blanks only.
    // That lets it serve both as a question, as for a comma, and inside EXPECT_TRUE as a demand.
    bool Eat(char c)
    {
        Blank();
        if (at < s.size() && s[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Returns the decoded text without its quotes. A failed expectation is recorded but does not
    // stop the reading.
    std::string String()
    {
        EXPECT_TRUE(Eat('"'));
        std::string out;
        while (at < s.size() && s[at] != '"') {
            if (s[at] == '\\') {
                ++at;
                if (s[at] == 'u') {
                    out += char(std::stoi(s.substr(at + 1, 4), nullptr, 16));
                    at += 4;
                } else {
                    out += s[at];
                }
            } else {
                EXPECT_GE(uint8_t(s[at]), 32) << "raw control character";
                out += s[at];
            }
            ++at;
        }
        EXPECT_TRUE(Eat('"'));
        return out;
    }
    // Skips one value and returns its text.
    std::string Value()
    {
        Blank();
        const size_t start = at;
        if (s[at] == '{') {
            // Called only to move the position past the object; the result is dropped and the
            // source text is cut out below. Array is used in the same way.
            Object();
        } else if (s[at] == '[') {
            Array();
        } else if (s[at] == '"') {
            // Strings are the exception: they come back decoded, not as source text, so that names
            // and passwords can be compared directly.
            return String();
        } else {
            while (at < s.size() && (std::isdigit(uint8_t(s[at])) || strchr("-+.eE", s[at])))
                ++at;
            EXPECT_GT(at, start) << "no value at " << start;
        }
        return s.substr(start, at - start);
    }
    std::vector<std::string> Array()
    {
        std::vector<std::string> items;
        EXPECT_TRUE(Eat('['));
        // An empty array must be caught here, because the loop below reads a value before it looks
        // for a comma.
        if (Eat(']'))
            return items;
        do
            items.push_back(Value());
        while (Eat(','));
        EXPECT_TRUE(Eat(']'));
        return items;
    }
    std::map<std::string, std::string> Object()
    {
        std::map<std::string, std::string> members;
        EXPECT_TRUE(Eat('{'));
        do {
            const std::string key = String();
            EXPECT_TRUE(Eat(':'));
            // Checked before storing, because the map would silently let the second value replace
            // the first.
            EXPECT_EQ(members.count(key), 0u) << key << " twice";
            members[key] = Value();
        } while (Eat(','));
        EXPECT_TRUE(Eat('}'));
        return members;
    }
};

TEST(DumpState, IsOneJsonObjectWithEveryVariableUnderItsName)
{
    test::PlayMachine m({{100, 50, 2, 0}, {120, 50, 3, 1}});
    m.Start();
    Game& g = m.g();
    g.Score = 1234;
    g.BallX[1] = 77;
    g.TokensHeld[3] = 1.0f;
    // The length is given because the text begins with a zero byte; without it the string would be
    // empty.
    g.KeyText = std::string("\0H", 2);
    g.HighScoreName[2] = "A\"B\\C\xE9";
    const std::string text = DumpState(g);
    Json json{text};
    const auto members = json.Object();
    json.Blank();
    // Nothing but blanks may follow the object, so the dump is one JSON value and no more.
    EXPECT_EQ(json.at, text.size());

    EXPECT_EQ(members.at("Score"), "1234");
    EXPECT_EQ(members.at("Lives"), "3");
    EXPECT_EQ(members.at("Level"), "1");
    EXPECT_EQ(members.at("LevelFileName"), "L001.LEV");
    EXPECT_EQ(members.at("BackgroundFileName"), "bg.ark");
    EXPECT_EQ(members.at("KeyText"), std::string("\0H", 2));
    for (const char* name :
         {"BallSpeed", "FloorTimer", "CatchTimer", "CapsuleFalling", "FallingToken", "BonusBallY",
          "ScoreColour", "CycleOffset", "OptionsRequest", "SoundMode", "PlayMode", "MouseX"})
        EXPECT_EQ(members.count(name), 1u) << name;

    // Reads a member's stored source text with a second reader. The text stays in the map, so the
    // reference is good for the whole call, and a missing name throws from at().
    const auto array = [&](const char* name) {
        const std::string& v = members.at(name);
        Json a{v};
        return a.Array();
    };
    // 11 entries are indices 0 to 10, so positions here equal the game's own indices.
    // LevelPassword starts at 1, and its position 0 is password 1.
    EXPECT_EQ(array("BallX").size(), 11u);
    EXPECT_EQ(array("BallX")[1], "77");
    EXPECT_EQ(array("BallActive").size(), 4u);
    EXPECT_EQ(array("BrickX").size(), 51u);
    EXPECT_EQ(array("BrickX")[2], "120");
    EXPECT_EQ(array("BrickHard")[2], "1");
    EXPECT_EQ(array("TokensHeld").size(), 6u);
    EXPECT_EQ(array("TokensHeld")[3], "1");
    EXPECT_EQ(array("LevelPassword").size(), 10u); // passwords 1..10
    EXPECT_EQ(array("LevelPassword")[0], "PEBBLES");
    EXPECT_EQ(array("HighScoreName")[2], "A\"B\\C\xE9");
    EXPECT_EQ(array("PaletteRed").size(), 257u);
    EXPECT_EQ(array("PaletteRecords").size(), 256u);
    EXPECT_EQ(array("StarX").size(), 76u);
    const auto bricks = array("BrickSprites");
    // Has to stop the test on failure, since the next lines index the list.
    ASSERT_EQ(bricks.size(), 6u);
    // Two hex digits for each byte of 51 four-byte entries make 408 characters. The 204 bytes are
    // 4 of size, low byte first, and 20 * 10 pixels.
    EXPECT_EQ(bricks[0].size(), 2u * 51 * 4);
    EXPECT_EQ(bricks[0].substr(0, 8), "a0000a00"); // 160 bits wide, 10 high
}

} // namespace
} // namespace blx
