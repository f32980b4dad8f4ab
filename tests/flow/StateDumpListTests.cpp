// The state dump holds every variable by name: a fixed list, so a variable dropped from the dump shows.
#include "../play/PlayKit.h"
#include "flow/StateDump.h"

#include <set>
#include <sstream>

namespace blx {
namespace {

// The names of the dump's top-level members: each starts a line, two blanks in.
std::set<std::string> MemberNames(const std::string& dump)
{
    // A set keeps one copy of each name, so a lookup in the result gives 0 or 1 and a name printed
    // twice does not show here.
    std::set<std::string> names;
    std::istringstream in(dump);
    // The prefix is tested at position 0 alone, so deeper members, with a blank where the quote
    // should be, and lines holding only brackets are passed over. For a line that starts with two
    // blanks and "Score" in quotes, the closing quote is at index 8, and 8 - 3 = 5 characters from
    // index 3 give Score.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  \"", 0) == 0)
            names.insert(line.substr(3, line.find('"', 3) - 3));
    return names;
}

// The check runs one way: every listed name must be in the dump, while a dumped name that is not
// in the list passes. It also relies on the dump's layout, with one top-level member to a line.
TEST(StateDump, HoldsEveryVariableOfTheListByName)
{
    test::PlayMachine m;
    m.Start();
    const std::set<std::string> dumped = MemberNames(DumpState(m.g()));
    // The names are literals written out here and not gathered from the code that makes the dump,
    // so a variable removed there cannot vanish from the expectation at the same time.
    const char* const variables[] = {
        "Score",
        "Lives",
        "Level",
        "PlayMode",
        "SoundMode",
        "NextBonusBallScore",
        "BallSpeed",
        "SlowTimer",
        "BrickSet",
        "LevelFileName",
        "BackgroundFileName",
        "BricksToClear",
        "BricksCleared",
        "ScoreColour",
        "ScoreColourStep",
        "HighScoresFromPlay",
        "OptionsFromTitle",
        "LevelPassword",
        "PasswordText",
        "StarCount",
        "StarLayerSize",
        "MouseX",
        "MouseY",
        "MouseButtons",
        "PrevPaddleX",
        "PaddleDelta",
        "ReverseControls",
        "CatchMode",
        "CatchTimer",
        "FloorOn",
        "FloorTimer",
        "CapsuleFalling",
        "CapsuleX",
        "CapsuleY",
        "CapsuleType",
        "CapsuleChosen",
        "FallingToken",
        "TokenX",
        "TokenY",
        "TokensHeld",
        "BonusBallFalling",
        "BonusBallY",
        "BallX",
        "BallY",
        "BallActive",
        "BallStuck",
        "BallOffset",
        "BallLeft",
        "BallUp",
        "BallBoost",
        "PaddleSpeedClass",
        "BrickX",
        "BrickY",
        "BrickType",
        "BrickHard",
        "BrickGone",
        "BrickXField",
        "BrickYField",
        "BrickTypeField",
        "BrickHardField",
        "BricksToClearField",
        "BackgroundFileNameField",
        "BrickSetField",
        "SetOriginX",
        "SetOriginY",
        "ShownPassword",
        "KeyText",
        "ScoreText",
        "LevelText",
        "CycleOffset",
        "CycleDirection",
        "CapsuleRoll",
        "TokenRoll",
        "TitleText",
        "ScrollPos",
        "PointerX",
        "PointerY",
        "PointerFresh",
        "OptPaddleX",
        "OptBallX",
        "OptBallY",
        "OptBallHeld",
        "OptBallDir",
        "CircleY",
        "CircleDown",
        "PictureY",
        "PictureRising",
        "PictureSpeed",
        "QuitAnswer",
        "StarX",
        "StarY",
        "StarSpeed",
        "StarColour",
        "StarUnder",
        "HighScoreRank",
        "HighScoreValue",
        "HighScoreName",
        "NewEntryRank",
        "PaletteRed",
        "PaletteGreen",
        "PaletteBlue",
        "FadeRed",
        "FadeGreen",
        "FadeBlue",
        "LoadedRed",
        "LoadedGreen",
        "LoadedBlue",
        "GreyLevel",
        "PaletteRecords",
        "PaletteFileName",
        "GreyMode",
        "CurrentColour",
        "CursorRow",
        "CursorColumn",
        "RandomState",
        "MouseRegsIn",
        "MouseRegsOut",
        "DelayCount",
        "OptionsRequest",
        "ObjectSprites",
        "BrickSprites",
        "CapsuleSprites",
        "IconSprites",
        "BrickBackgrounds",
        "BallBackgrounds",
        "FallingBackgrounds",
        "TokenSlotBackgrounds",
        "LifeSlotBackgrounds",
        "FloorBackground",
        "PasswordBox",
        "PointerSprite",
        "ScrollLine",
        "FontGlyphs",
        "OptionsPicture",
    };
    // The array's bound comes from its initialisers, so a line lost from the list itself fails
    // here. Whoever adds a name must raise this number too.
    EXPECT_EQ(std::size(variables), 134u);
    // EXPECT lets the loop run on after a miss, so one run reports all the missing names.
    for (const char* name : variables)
        EXPECT_EQ(dumped.count(name), 1u) << name << " is missing from the dump";
}

} // namespace
} // namespace blx
