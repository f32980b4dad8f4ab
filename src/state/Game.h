// The game object: every program-wide variable and array of the game, under its own name, created
// once at start-up and alive for the whole run; and the screens that the routines hand over to.
#pragma once
#include "pc/Fatal.h"
#include "pc/Pc.h"
#include "state/LayerState.h"
#include "state/PlayState.h"
#include "state/ScreensState.h"
#include "state/SpriteSheet.h"
#include "state/Variant.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace blx {

using Int = int16_t; // an integer of the game: 16 bits, wrapping silently

// A single stored into an integer: rounded to nearest, halves to even, wrapped to 16 bits.
inline Int ToInt(double v)
{
    const double r = std::nearbyint(v);
    if (!(r > -2147483648.0 && r < 2147483648.0))
        throw Fatal("Overflow");
    return Int(int32_t(r));
}

// Where control goes when a routine returns: on in the caller, or over to another screen.
enum class Screen
{
    Continue,   // the routine ended normally; its caller goes on
    NewGame,    // NewGame: reset a game, then the title
    Title,      // the title sequence
    EnterLevel, // the way from the title into play
    StartLevel, // read and draw the level named by Level, then play
    Play,       // the play loop from its first step
    GameOver,   // the game-over picture
    ExitText,   // the exit text, then the end of the program
    End,        // the program ends
};

// Every variable of the game. An aggregate, so that a test can count its members against the list
// the state dump writes (state/StateDump.h). The variables that only one routine group uses sit in
// that group's struct (state/PlayState.h, ScreensState.h, LayerState.h).
struct GameState
{

    // --- Core game variables.
    Int Score = 0, Lives = 0, Level = 0, PlayMode = 0, SoundMode = 0;
    Int NextBonusBallScore = 0, BallSpeed = 0, SlowTimer = 0, BrickSet = 0;
    std::string LevelFileName, BackgroundFileName;
    Int BricksToClear = 0, BricksCleared = 0, ScoreColour = 0, ScoreColourStep = 0;
    Int HighScoresFromPlay = 0, OptionsFromTitle = 0;
    std::array<std::string, 11> LevelPassword; // 1..10
    std::string PasswordText;
    Int StarCount = 0, StarLayerSize = 0;

    // --- Mouse, as the last read left it.
    Int MouseX = 0, MouseY = 0, MouseButtons = 0;

    // --- Paddle and special effects.
    Int PrevPaddleX = 0, PaddleDelta = 0, ReverseControls = 0;
    Int CatchMode = 0, CatchTimer = 0, FloorOn = 0, FloorTimer = 0;

    // --- Falling items.
    Int CapsuleFalling = 0, CapsuleX = 0, CapsuleY = 0, CapsuleType = 0, CapsuleChosen = 0;
    Int FallingToken = 0, TokenX = 0, TokenY = 0;
    std::array<float, 6> TokensHeld{}; // 1..5
    Int BonusBallFalling = 0, BonusBallY = 0;

    // --- Balls 1..3.
    std::array<Int, 11> BallX{}, BallY{};
    std::array<Int, 4> BallActive{}, BallStuck{}, BallOffset{}, BallLeft{}, BallUp{}, BallBoost{};
    std::array<Int, 4> PaddleSpeedClass{};

    // --- Bricks 1..50, from the level file.
    std::array<Int, 51> BrickX{}, BrickY{}, BrickType{}, BrickHard{}, BrickGone{};
    std::array<std::string, 51> BrickXField, BrickYField, BrickTypeField, BrickHardField;
    std::string BricksToClearField, BackgroundFileNameField, BrickSetField;
    float SetOriginX = 0, SetOriginY = 0; // cell of the brick set in "set1.ark"
    std::string ShownPassword;

    // --- Sprite sheets: cells per slot x slots (display/SpriteSlots.h names the slots).
    SpriteSheet ObjectSprites{80, 7};
    SpriteSheet BrickSprites{51, 6};
    SpriteSheet CapsuleSprites{51, 10};
    SpriteSheet IconSprites{50, 6};
    SpriteSheet BrickBackgrounds{51, 50};
    SpriteSheet BallBackgrounds{15, 4};
    SpriteSheet FallingBackgrounds{50, 2};
    SpriteSheet TokenSlotBackgrounds{50, 5};
    SpriteSheet LifeSlotBackgrounds{9, 10};
    SpriteSheet FloorBackground{46, 1};
    SpriteSheet PasswordBox{610, 2}; // 1 the box, 2 what lies under it
    SpriteSheet PointerSprite{28, 1};
    SpriteSheet ScrollLine{802, 1};
    SpriteSheet FontGlyphs{29, 67, 2};
    SpriteSheet OptionsPicture{273, 1};

    // --- The routine groups' own: the frame loop, the bricks, the title, the options screen and the
    // high-score table.
    FrameLoopState FrameLoop;
    BricksState Bricks;
    TitleState Title;
    OptionsState Options;
    HighScoreState HighScores;

    // --- Palette: the current, fading, loaded and grey levels of colours 0..255.
    std::array<Int, 257> PaletteRed{}, PaletteGreen{}, PaletteBlue{};
    std::array<Int, 257> FadeRed{}, FadeGreen{}, FadeBlue{};
    std::array<Int, 257> LoadedRed{}, LoadedGreen{}, LoadedBlue{};
    std::array<Int, 257> GreyLevel{};
    std::array<std::array<uint8_t, 3>, 256> PaletteRecords{};
    std::string PaletteFileName;
    Int GreyMode = 0;

    // --- Drawing state of the graphics mode: the current colour and the text cursor (1-based).
    Int CurrentColour = 15, CursorRow = 1, CursorColumn = 1;

    // --- Random: the generator behind `Random`, seeded at every new game.
    uint64_t RandomState = 0;

    // --- The hardware layer of blxmain.
    ProbeState Probe;
    MouseLayerState MouseLayer;

    // --- blxalt: its mouse read's and delays' own, and the options request that play and the options
    // screen share.
    AltState Alt;
    Int OptionsRequest = 0;
};

// The game object that every routine receives: the variables and the PC they run on. A new variable
// goes into GameState, and into the state dump's list.
struct Game : GameState
{
    explicit Game(Pc& machine) : pc(machine) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Pc& pc;
    // Where the last mouse read went (&MouseX in play, &OptPaddleX on the options screen...): not a
    // variable of the game, only what tells the window the range its pointer keys should keep to.
    const Int* LastMouseRead = nullptr;
};

// The words the options screen's password field compares against.
inline constexpr const char* PracticeCode = "QUIXOTIC";
inline constexpr const char* ColourCode = "ZAP";

// A uniform single in [0, 1); INT(Random(g) * n) gives a whole number 0..n-1.
float Random(Game& g);
// INT(Random(g) * n): a whole number 0..n-1, each equally likely.
int RandomInt(Game& g, int n);
// Seeds Random from a time of day in seconds since midnight.
void SeedRandom(Game& g, double seconds);

} // namespace blx
