// The window's conveniences for the player, around the game and never inside it: pause on focus
// loss and on the pause key, the gamepad and the keyboard paddle (input/Controls.h), volume and mute
// (sound/Volume.h), the screenshot key (session/Screenshot.h), recording and replaying a session
// (session/Recorder.h). SdlHost hands every event to Handle() first; what Handle() takes the game never
// sees. The game still reads only its mouse driver and keyboard buffer.
//
// Keys and buttons: Left and Right move the pointer (and still reach the keyboard buffer), Left Ctrl
// is the left button, Alt+M mutes, F12 or PrintScreen takes a screenshot, Pause pauses. Gamepad: left
// stick and d-pad move the pointer, A is the left button, B the right one, Start the O key, Back the
// H key.
#pragma once
#include "input/Bindings.h"
#include "input/Controls.h"
#include "input/Keys.h"
#include "pc/Pc.h"
#include "picture/Layout.h"
#include "session/Pause.h"
#include "session/Recorder.h"
#include "sound/Volume.h"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace blx {

struct HostOptions;
struct WindowMemory;

struct PlayerOptions
{
    int volume = 70;
    bool pauseOnFocusLoss = true;
    int deadZone = 15;
    KeyBinding muteKey{SDLK_m, KMOD_ALT}, paddleButtonKey{SDLK_LCTRL, KMOD_NONE},
        screenshotKey{SDLK_F12, KMOD_NONE}, pauseKey{SDLK_PAUSE, KMOD_NONE};
    std::optional<std::filesystem::path> record; // write the session here
    std::vector<ScriptCommand> replay;           // play this session
    bool replaying = false;
    // The program's state, for a replay's `state FILE` lines (written as a headless run writes them;
    // the replay's other outputs are left out). Empty: "{}".
    std::function<std::string()> stateDump;
    std::optional<std::filesystem::path> screenshots; // the folder; default ScreenshotFolder()
    std::optional<std::filesystem::path> remember;    // rewrite fullscreen and size here at the close
    int width = 0, height = 0;                        // the window's remembered size
    bool paced = true;           // emulated time on the wall clock; false runs as fast as it can (tests)
    std::string program = "blx"; // the program's name, first on each line the window prints
    // The x range the screen uses now (the program knows it: play keeps the paddle in 21..161); the
    // arrow keys and the gamepad keep the pointer in it. Nothing, or no function: the whole picture.
    std::function<std::optional<std::pair<int, int>>()> pointerRange;
};

// The player's options of a run; a replay file is read and parsed here (throws ScriptError).
PlayerOptions PlayerOptionsFrom(const HostOptions& options, const WindowMemory& window);

// The input the window hands to the PC at the next retrace.
struct PendingInput
{
    uint16_t& buttonsDown;
    uint16_t& pressedSince;
    std::vector<KeyStroke>& keys;
};

class Player
{
public:
    explicit Player(PlayerOptions options);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // True when the event is the window's and not for the game.
    bool Handle(const SDL_Event& e, PendingInput in);
    // Reads the controllers into the event queue: at every retrace while one is plugged in, and
    // every sixteenth call otherwise, to find one plugged in.
    void UpdateControllers();

    bool Paused() const { return pause_.Paused(); }
    bool Replaying() const { return replayer_ != nullptr; }
    int Gain() const { return volume_.Gain(); }
    bool Muted() const { return volume_.Muted(); }
    const PlayerOptions& Options() const { return options_; }
    // True once after the screenshot key.
    bool ScreenshotAsked() { return std::exchange(screenshot_, false); }

    // At power-on: starts the recording or the replay.
    void Start(Pc& pc);
    // At a retrace, when replaying: plays the recording's input for this frame; false when not
    // replaying (any more).
    bool Replay(Pc& pc);
    // Moves `pointer` by this frame's gamepad and arrow-key motion; true when it moved.
    bool StepPointer(Point& pointer);
    // What the window handed over at this retrace, for the recording.
    void HandedOver(const Pc& pc, std::optional<Point> pointer, uint16_t buttons,
                    const std::vector<KeyStroke>& keys);
    // The session ends at this frame.
    void Finish(uint64_t frame);

private:
    void OpenController(int deviceIndex);
    bool HandleController(const SDL_Event& e, PendingInput in);

    PlayerOptions options_;
    PauseState pause_;
    PointerControls controls_;
    VolumeControl volume_;
    bool screenshot_ = false, swallowText_ = false, controllersOpened_ = false;
    SDL_Keycode chordKey_ = 0; // the letter of the last key pressed with Ctrl or Alt, until its text event
    int sinceLook_ = 0;        // calls of UpdateControllers since the last look for a controller
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<ScriptInput> replayer_; // the recording played back
};

} // namespace blx
