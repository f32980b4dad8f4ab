// The game's program-wide variables as one JSON object, each under its own name. Arrays run from their
// declared lower bound; a sprite sheet is the list of its slots from slot 1, each the hex text of its
// bytes; a string's bytes above 127 and below 32 are written as \u00XX escapes.
#include "flow/StateDump.h"

#include <cstdio>
#include <type_traits>

namespace blx {
namespace {

// Builds the JSON text of a Game by appending to one string, member by member, in the order of
// DumpState's calls. Each writer method first has Key put down the separator and the quoted name,
// then appends exactly one value to the string Key returned. Texts and Text share Quote for
// escaping, and Single and Numbers share SingleText for floats. Done adds the closing brace. The
// Game is only read, so taking a dump changes nothing in play.
class JsonObject
{
public:
    // A bool or a narrower integer converts to long long here, so a flag comes out as 0 or 1, not
    // as false or true. A float would lose its fraction on the way in; it goes through Single
    // instead.
    void Number(const char* name, long long v) { Key(name) += std::to_string(v); }
    void Single(const char* name, float v) { Key(name) += SingleText(v); }
    void Text(const char* name, const std::string& v) { Quote(Key(name), v); }

    // Elements before `from` are left out, and the rest are written up to the array's full size.
    // An array with nothing from there on gives "[]". The array type must have a value_type, since
    // that picks the number format.
    template <typename Array> void Numbers(const char* name, const Array& a, size_t from = 0)
    {
        std::string& out = Key(name);
        out += '[';
        for (size_t k = from; k < a.size(); ++k) {
            if (k > from)
                out += ", ";
            // std::to_string would write a float with six fixed decimals and lose small values, so
            // floating-point elements take SingleText's nine significant digits.
            if constexpr (std::is_floating_point_v<typename Array::value_type>)
                out += SingleText(a[k]);
            else
                out += std::to_string(a[k]);
        }
        out += ']';
    }

    template <typename Array> void Texts(const char* name, const Array& a, size_t from = 0)
    {
        std::string& out = Key(name);
        out += '[';
        for (size_t k = from; k < a.size(); ++k) {
            if (k > from)
                out += ", ";
            Quote(out, a[k]);
        }
        out += ']';
    }

    // Slots count from 1, so the first string in the list is slot 1, and a sheet without slots
    // gives "[]". Each string is twice SlotBytes long.
    void Sheet(const char* name, const SpriteSheet& sheet)
    {
        static constexpr char Hex[] = "0123456789abcdef";
        std::string& out = Key(name);
        out += '[';
        for (int slot = 1; slot <= sheet.Slots(); ++slot) {
            out += slot > 1 ? ", \"" : "\"";
            const uint8_t* bytes = sheet.Slot(slot);
            for (size_t k = 0; k < sheet.SlotBytes(); ++k) {
                // High four bits first, then the low four: byte 0xA3 gives index 10, "a", then
                // index 3, "3".
                out += Hex[bytes[k] >> 4];
                out += Hex[bytes[k] & 15];
            }
            out += '"';
        }
        out += ']';
    }

    // The text goes in unquoted and unchecked, so the caller must pass one complete JSON value.
    void Raw(const char* name, const std::string& json) { Key(name) += json; }

    void Registers(const char* name, const RegisterBlock& r)
    {
        Key(name) += "{\"AX\": " + std::to_string(r.AX) + ", \"BX\": " + std::to_string(r.BX) +
                     ", \"CX\": " + std::to_string(r.CX) + ", \"DX\": " + std::to_string(r.DX) +
                     ", \"BP\": " + std::to_string(r.BP) + ", \"SI\": " + std::to_string(r.SI) +
                     ", \"DI\": " + std::to_string(r.DI) + ", \"FLAGS\": " + std::to_string(r.FLAGS) + "}";
    }

    // The opening brace comes with the first Key, so at least one member must have been written
    // before. text_ itself is left unclosed.
    std::string Done() { return text_ + "\n}\n"; }

private:
    // An empty text_ marks the first member: that one gets "{" before its name, later ones get a
    // comma. The result starts `{`, then `"Score": 0` on its own line, then `,` and the next name.
    // The name is not escaped, so it must hold no quote or backslash. The returned reference is
    // text_ itself; the caller must finish its value there before the next Key.
    std::string& Key(const char* name)
    {
        text_ += text_.empty() ? "{\n  \"" : ",\n  \"";
        text_ += name;
        text_ += "\": ";
        return text_;
    }

    // Nine significant digits are enough to read back the same float: 0.1f is written as
    // 0.100000001. The value must be finite, as JSON has no number for what %g prints otherwise.
    static std::string SingleText(float v)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
        return buffer;
    }

    static void Quote(std::string& out, const std::string& v)
    {
        out += '"';
        for (const char c : v) {
            // char may be signed, which would make a byte such as 0x81 negative and send it to the
            // wrong branch below; as uint8_t it is 129.
            const auto b = uint8_t(c);
            if (b == '"' || b == '\\') {
                out += '\\';
                out += c;
            } else if (b < 32 || b > 126) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", b);
                out += buffer;
            } else {
                out += c;
            }
        }
        out += '"';
    }

    // The object so far, without its closing brace.
    std::string text_;
};

} // namespace

// Nothing lists the variables of Game by itself: a new one shows up here only when a line is added
// for it. Names must differ, since JsonObject does not notice a repeated one.
std::string DumpState(const Game& g)
{
    JsonObject j;
    // Core game variables.
    j.Number("Score", g.Score);
    j.Number("Lives", g.Lives);
    j.Number("Level", g.Level);
    j.Number("PlayMode", g.PlayMode);
    j.Number("SoundMode", g.SoundMode);
    j.Number("NextBonusBallScore", g.NextBonusBallScore);
    j.Number("BallSpeed", g.BallSpeed);
    j.Number("SlowTimer", g.SlowTimer);
    j.Number("BrickSet", g.BrickSet);
    j.Text("LevelFileName", g.LevelFileName);
    j.Text("BackgroundFileName", g.BackgroundFileName);
    j.Number("BricksToClear", g.BricksToClear);
    j.Number("BricksCleared", g.BricksCleared);
    j.Number("ScoreColour", g.ScoreColour);
    j.Number("ScoreColourStep", g.ScoreColourStep);
    j.Number("HighScoresFromPlay", g.HighScoresFromPlay);
    j.Number("OptionsFromTitle", g.OptionsFromTitle);
    // Starts at 1 because password k sits at index k; the first entry in the JSON is password 1,
    // and element 0 is not shown.
    j.Texts("LevelPassword", g.LevelPassword, 1);
    j.Text("PasswordText", g.PasswordText);
    j.Number("StarCount", g.StarCount);
    j.Number("StarLayerSize", g.StarLayerSize);
    // Mouse.
    j.Number("MouseX", g.MouseX);
    j.Number("MouseY", g.MouseY);
    j.Number("MouseButtons", g.MouseButtons);
    // Paddle and special effects.
    j.Number("PrevPaddleX", g.PrevPaddleX);
    j.Number("PaddleDelta", g.PaddleDelta);
    j.Number("ReverseControls", g.ReverseControls);
    j.Number("CatchMode", g.CatchMode);
    j.Number("CatchTimer", g.CatchTimer);
    j.Number("FloorOn", g.FloorOn);
    j.Number("FloorTimer", g.FloorTimer);
    // Falling items.
    j.Number("CapsuleFalling", g.CapsuleFalling);
    j.Number("CapsuleX", g.CapsuleX);
    j.Number("CapsuleY", g.CapsuleY);
    j.Number("CapsuleType", g.CapsuleType);
    j.Number("CapsuleChosen", g.CapsuleChosen);
    j.Number("FallingToken", g.FallingToken);
    j.Number("TokenX", g.TokenX);
    j.Number("TokenY", g.TokenY);
    j.Numbers("TokensHeld", g.TokensHeld);
    j.Number("BonusBallFalling", g.BonusBallFalling);
    j.Number("BonusBallY", g.BonusBallY);
    // Balls.
    j.Numbers("BallX", g.BallX);
    j.Numbers("BallY", g.BallY);
    j.Numbers("BallActive", g.BallActive);
    j.Numbers("BallStuck", g.BallStuck);
    j.Numbers("BallOffset", g.BallOffset);
    j.Numbers("BallLeft", g.BallLeft);
    j.Numbers("BallUp", g.BallUp);
    j.Numbers("BallBoost", g.BallBoost);
    j.Numbers("PaddleSpeedClass", g.PaddleSpeedClass);
    // Bricks and the level record's fields.
    j.Numbers("BrickX", g.BrickX);
    j.Numbers("BrickY", g.BrickY);
    j.Numbers("BrickType", g.BrickType);
    j.Numbers("BrickHard", g.BrickHard);
    j.Numbers("BrickGone", g.BrickGone);
    j.Texts("BrickXField", g.BrickXField);
    j.Texts("BrickYField", g.BrickYField);
    j.Texts("BrickTypeField", g.BrickTypeField);
    j.Texts("BrickHardField", g.BrickHardField);
    j.Text("BricksToClearField", g.BricksToClearField);
    j.Text("BackgroundFileNameField", g.BackgroundFileNameField);
    j.Text("BrickSetField", g.BrickSetField);
    // Floats, so Single: Number would cut 12.5 to 12.
    j.Single("SetOriginX", g.SetOriginX);
    j.Single("SetOriginY", g.SetOriginY);
    j.Text("ShownPassword", g.ShownPassword);
    // The frame loop.
    j.Text("KeyText", g.KeyText);
    j.Text("ScoreText", g.ScoreText);
    j.Text("LevelText", g.LevelText);
    j.Number("CycleOffset", g.CycleOffset);
    j.Number("CycleDirection", g.CycleDirection);
    j.Number("CapsuleRoll", g.CapsuleRoll);
    j.Number("TokenRoll", g.TokenRoll);
    // Title, options screen and high-score table.
    j.Text("TitleText", g.TitleText);
    j.Number("ScrollPos", g.ScrollPos);
    j.Number("PointerX", g.PointerX);
    j.Number("PointerY", g.PointerY);
    j.Number("PointerFresh", g.PointerFresh);
    j.Number("OptPaddleX", g.OptPaddleX);
    j.Number("OptBallX", g.OptBallX);
    j.Number("OptBallY", g.OptBallY);
    j.Number("OptBallHeld", g.OptBallHeld);
    j.Number("OptBallDir", g.OptBallDir);
    j.Number("CircleY", g.CircleY);
    j.Number("CircleDown", g.CircleDown);
    j.Number("PictureY", g.PictureY);
    j.Number("PictureRising", g.PictureRising);
    j.Number("PictureSpeed", g.PictureSpeed);
    j.Number("QuitAnswer", g.QuitAnswer);
    // The star arrays are written at full size whatever StarCount says; after StartUp it is 75,
    // three layers of 25.
    j.Numbers("StarX", g.StarX);
    j.Numbers("StarY", g.StarY);
    j.Numbers("StarSpeed", g.StarSpeed);
    j.Numbers("StarColour", g.StarColour);
    j.Numbers("StarUnder", g.StarUnder);
    j.Numbers("HighScoreRank", g.HighScoreRank);
    j.Numbers("HighScoreValue", g.HighScoreValue);
    j.Texts("HighScoreName", g.HighScoreName);
    j.Number("NewEntryRank", g.NewEntryRank);
    // Palette.
    j.Numbers("PaletteRed", g.PaletteRed);
    j.Numbers("PaletteGreen", g.PaletteGreen);
    j.Numbers("PaletteBlue", g.PaletteBlue);
    j.Numbers("FadeRed", g.FadeRed);
    j.Numbers("FadeGreen", g.FadeGreen);
    j.Numbers("FadeBlue", g.FadeBlue);
    j.Numbers("LoadedRed", g.LoadedRed);
    j.Numbers("LoadedGreen", g.LoadedGreen);
    j.Numbers("LoadedBlue", g.LoadedBlue);
    j.Numbers("GreyLevel", g.GreyLevel);
    {
        // An array of arrays, which Numbers cannot write, so the text is built here as 256 groups
        // of three and handed to Raw. The outer bracket is closed in that call.
        std::string records = "[";
        for (size_t n = 0; n < 256; ++n) {
            const auto& r = g.PaletteRecords[n];
            records += (n > 0 ? ", [" : "[") + std::to_string(r[0]) + ", " + std::to_string(r[1]) + ", " +
                       std::to_string(r[2]) + "]";
        }
        j.Raw("PaletteRecords", records + "]");
    }
    j.Text("PaletteFileName", g.PaletteFileName);
    j.Number("GreyMode", g.GreyMode);
    // Drawing state and the generator behind Random.
    j.Number("CurrentColour", g.CurrentColour);
    j.Number("CursorRow", g.CursorRow);
    j.Number("CursorColumn", g.CursorColumn);
    // Written as a string: a reader that keeps JSON numbers as doubles is exact only up to 2^53
    // and could lose the low digits of a larger state.
    j.Text("RandomState", std::to_string(g.RandomState));
    // blxalt.
    j.Registers("MouseRegsIn", g.MouseRegsIn);
    j.Registers("MouseRegsOut", g.MouseRegsOut);
    j.Number("DelayCount", g.DelayCount);
    j.Number("OptionsRequest", g.OptionsRequest);
    // Sprite sheets.
    j.Sheet("ObjectSprites", g.ObjectSprites);
    j.Sheet("BrickSprites", g.BrickSprites);
    j.Sheet("CapsuleSprites", g.CapsuleSprites);
    j.Sheet("IconSprites", g.IconSprites);
    j.Sheet("BrickBackgrounds", g.BrickBackgrounds);
    j.Sheet("BallBackgrounds", g.BallBackgrounds);
    j.Sheet("FallingBackgrounds", g.FallingBackgrounds);
    j.Sheet("TokenSlotBackgrounds", g.TokenSlotBackgrounds);
    j.Sheet("LifeSlotBackgrounds", g.LifeSlotBackgrounds);
    j.Sheet("FloorBackground", g.FloorBackground);
    j.Sheet("PasswordBox", g.PasswordBox);
    j.Sheet("PointerSprite", g.PointerSprite);
    j.Sheet("ScrollLine", g.ScrollLine);
    j.Sheet("FontGlyphs", g.FontGlyphs);
    j.Sheet("OptionsPicture", g.OptionsPicture);
    return j.Done();
}

} // namespace blx
