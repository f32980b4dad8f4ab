// The state dump: one JSON object with every variable under its own name, arrays from their lower bound.
#include "../play/PlayKit.h"
#include "state/StateDump.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

namespace blx {
namespace {

// A small JSON reader: values as their source text, objects as maps, arrays as lists of texts.
struct Json
{
    const std::string& s;
    size_t at = 0;

    void Blank()
    {
        while (at < s.size() && std::isspace(uint8_t(s[at])))
            ++at;
    }
    bool Eat(char c)
    {
        Blank();
        if (at < s.size() && s[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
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
            Object();
        } else if (s[at] == '[') {
            Array();
        } else if (s[at] == '"') {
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
    g.FrameLoop.KeyText = std::string("\0H", 2);
    g.HighScores.HighScoreName[2] = "A\"B\\C\xE9";
    const std::string text = DumpState(g);
    Json json{text};
    const auto members = json.Object();
    json.Blank();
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

    const auto array = [&](const char* name) {
        const std::string& v = members.at(name);
        Json a{v};
        return a.Array();
    };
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
    ASSERT_EQ(bricks.size(), 6u);
    EXPECT_EQ(bricks[0].size(), 2u * 51 * 4);
    EXPECT_EQ(bricks[0].substr(0, 8), "a0000a00"); // 160 bits wide, 10 high
}

TEST(DumpState, HoldsTheProbesAndTheMouseLayersVariables)
{
    test::PlayMachine m({{100, 50, 2, 0}});
    Game& g = m.g();
    g.Probe = {1, 16, 2048};
    g.MouseLayer = {1, 1};
    g.Alt.MouseRegsIn.DX = 513;
    const std::string text = DumpState(g);
    Json json{text};
    const auto members = json.Object();
    EXPECT_EQ(members.at("SvgaProbeDone"), "1");
    EXPECT_EQ(members.at("SvgaCode"), "16");
    EXPECT_EQ(members.at("VideoMemoryKb"), "2048");
    EXPECT_EQ(members.at("MousePresent"), "1");
    EXPECT_EQ(members.at("MouseReady"), "1");
    EXPECT_EQ(
        members.at("MouseRegsIn"),
        "{\"AX\": 0, \"BX\": 0, \"CX\": 0, \"DX\": 513, \"BP\": 0, \"SI\": 0, \"DI\": 0, \"FLAGS\": 0}");
}

// The number of members of an aggregate: the most initialisers a brace list takes, each one a value
// that converts to any member type.
struct AnyMember
{
    template <typename T> operator T&() const;
};

template <typename T, size_t... I> constexpr bool TakesInitialisers(std::index_sequence<I...>)
{
    return requires
    {
        T{(void(I), AnyMember{})...};
    };
}

template <typename T, size_t N = 0> constexpr size_t MemberCount()
{
    if constexpr (TakesInitialisers<T>(std::make_index_sequence<N + 1>{}))
        return MemberCount<T, N + 1>();
    else
        return N;
}

// Where each listed variable lies in its object, and under which name.
template <typename Object> struct Layout
{
    const Object& object;
    std::set<std::string> names;
    std::map<size_t, size_t> ranges; // offset -> size
    bool outside = false;

    template <typename T> void operator()(const char* name, const T& v) { Add(name, &v, sizeof v); }
    template <typename A> void operator()(const char* name, const ArrayFrom<A>& a)
    {
        Add(name, &a.array, sizeof a.array);
    }
    void Add(const char* name, const void* at, size_t size)
    {
        names.insert(name);
        const auto offset = size_t(static_cast<const char*>(at) - reinterpret_cast<const char*>(&object));
        outside |= offset + size > sizeof(Object);
        ranges.emplace(offset, size);
    }
    // True when no two listed variables share a byte.
    bool Apart() const
    {
        size_t end = 0;
        for (const auto& [offset, size] : ranges) {
            if (offset < end)
                return false;
            end = offset + size;
        }
        return true;
    }
};

template <typename Object> Layout<Object> LayoutOf(const Object& object)
{
    Layout<Object> layout{object, {}, {}, false};
    VisitVariables(object, layout);
    return layout;
}

// A member added to the game's state without a line in the list fails here, as does a line that
// names one member twice.
TEST(DumpState, ListsEveryMemberOfTheGameOnce)
{
    test::PlayMachine m({{100, 50, 2, 0}});
    const auto check = [](const auto& object, size_t members, const char* what) {
        const auto layout = LayoutOf(object);
        EXPECT_EQ(layout.ranges.size(), members) << what;
        EXPECT_EQ(layout.names.size(), members) << what << ": a name twice";
        EXPECT_TRUE(layout.Apart()) << what;
        EXPECT_FALSE(layout.outside) << what;
    };
    // The routine groups' structs are listed member by member among the game's own variables.
    const size_t groupMembers = MemberCount<FrameLoopState>() + MemberCount<BricksState>() +
                                MemberCount<TitleState>() + MemberCount<OptionsState>() +
                                MemberCount<HighScoreState>() + MemberCount<AltState>();
    check(static_cast<const GameState&>(m.g()), MemberCount<GameState>() - 6 + groupMembers, "GameState");
    check(m.g().Probe, MemberCount<ProbeState>(), "ProbeState");
    check(m.g().MouseLayer, MemberCount<MouseLayerState>(), "MouseLayerState");
    check(m.g().Alt.MouseRegsIn, MemberCount<RegisterBlock>(), "RegisterBlock");
    EXPECT_EQ(MemberCount<ProbeState>(), 3u);
    EXPECT_EQ(MemberCount<RegisterBlock>(), 8u);
    // Game itself holds nothing but the PC it runs on and where the last mouse read went (for the
    // window's pointer keys, never read by the game).
    EXPECT_EQ(sizeof(Game), sizeof(GameState) + sizeof(Pc*) + sizeof(const Int*));
}

} // namespace
} // namespace blx
