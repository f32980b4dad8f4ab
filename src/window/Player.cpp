/*
 * Sorts SDL events into those the window's conveniences use up and those the host passes on, and
 * keeps the state behind them. Handle changes the pause, the volume and the held directions, and
 * writes button bits and keys straight into the host's pending input. At a retrace, Replay feeds
 * the script in place of live input, or StepPointer turns the held directions into pointer motion
 * and HandedOver passes the result to the recorder. Start creates the recorder and the replayer,
 * and Replay drops the replayer once its script is used up.
 */
#include "window/Player.h"

#include "formats/Files.h"
#include "formats/Message.h"
#include "session/Options.h"
#include "session/Settings.h"

#include <cctype>
#include <iostream>
#include <span>

namespace blx {
namespace {

KeyBinding Binding(const std::string& text)
{
    return ParseKeyBinding(text).value_or(KeyBinding{}); // checked when the options were parsed
}

// Whether a text event is to be expected after this press. The range is tested first, since SDL
// gives arrows and function keys codes far above 127, which std::isprint cannot take.
bool TypesText(const SDL_Keysym& k)
{
    return k.sym > 0 && k.sym < 128 && std::isprint(int(k.sym)) && !(k.mod & (KMOD_CTRL | KMOD_ALT));
}

} // namespace

PlayerOptions PlayerOptionsFrom(const HostOptions& o, const WindowMemory& window)
{
    PlayerOptions p;
    p.volume = o.volume;
    p.pauseOnFocusLoss = o.pauseOnFocusLoss;
    p.deadZone = o.deadZone;
    p.muteKey = Binding(o.muteKey);
    p.paddleButtonKey = Binding(o.paddleButtonKey);
    p.screenshotKey = Binding(o.screenshotKey);
    p.pauseKey = Binding(o.pauseKey);
    p.record = o.record;
    // `replaying` is kept apart from the list, so a script without commands still counts as a
    // replay.
    if (o.replay) {
        p.replay = LoadScript(*o.replay);
        p.replaying = true;
    }
    if (window.remember && window.file) {
        p.remember = window.file;
        p.width = window.width;
        p.height = window.height;
    }
    return p;
}

// `options_` is declared before the members built from it, so it has already taken over `options`
// when they read it. Moving its declaration below theirs would break this.
Player::Player(PlayerOptions options)
    : options_(std::move(options)), pause_(options_.pauseOnFocusLoss), controls_(options_.deadZone),
      volume_(options_.volume)
{
    // Controllers plugged in already arrive as device events once the subsystem is up. They are read
    // by UpdateControllers, not at every look at the event queue.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    controllersOpened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Those plugged in already are opened now: their device events may be long gone (the intro player
    // has the window while they come).
    if (controllersOpened_)
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i))
                OpenController(i);
}

bool Player::StepPointer(Point& pointer)
{
    const auto range = options_.pointerRange ? options_.pointerRange() : std::nullopt;
    const auto [left, right] = range.value_or(std::pair{0, 319});
    return controls_.Step(pointer.x, pointer.y, left, right);
}

void Player::OpenController(int deviceIndex)
{
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c)
        return;
    // The constructor and a device-added event can both name the same controller, by an index that
    // may change. The instance id stays the same while it is plugged in, so it is the key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (controllers_.contains(id))
        SDL_GameControllerClose(c); // open already: SDL counted this opening once more
    else
        controllers_[id] = c;
}

void Player::UpdateControllers()
{
    // Without a controller, a look for a new one now and then is enough: each costs system calls.
    constexpr int LookEvery = 16;
    // With no controller, 15 calls return here and the sixteenth looks; with one, the count is not
    // touched and each call reads.
    if (!controllersOpened_ || (controllers_.empty() && ++sinceLook_ < LookEvery))
        return;
    sinceLook_ = 0;
    SDL_GameControllerUpdate();
}

Player::~Player()
{
    // The handles are closed while the subsystem that owns them still runs.
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(controller);
    if (controllersOpened_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Player::Start(Pc& pc)
{
    if (options_.record)
        recorder_ =
            std::make_unique<Recorder>(*options_.record, pc.Config(), pc.FrameCount(), options_.program);
    if (options_.replaying) {
        // The script is moved out of the options, so it can be started only once; from here on
        // Replaying() goes by `replayer_`.
        replayer_ = std::make_unique<ScriptInput>(std::move(options_.replay));
        Replay(pc);
    }
}

bool Player::Replay(Pc& pc)
{
    if (!replayer_)
        return false;
    replayer_->Run(pc, [this](const ScriptCommand& c) {
        if (c.kind != ScriptCommand::Kind::State)
            return;
        const std::string text = options_.stateDump ? options_.stateDump() : std::string("{}\n");
        try {
            WriteFileSafely(c.file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        } catch (const FileError& e) {
            throw ScriptError(c.line, "cannot write " + c.file.string() + ": " + e.reason);
        }
    });
    if (!replayer_->CommandsLeft(pc) && !replayer_->KeysLeft()) {
        replayer_.reset();
        Tell(std::cout, options_.program,
             "the replay has ended at frame " + std::to_string(pc.FrameCount()) + "; the game is yours");
    }
    // The frame in which the replay ends still returns true, so the host drops that frame's live
    // input and the player takes over at the next retrace.
    return true;
}

void Player::HandedOver(const Pc& pc, std::optional<Point> pointer, uint16_t buttons,
                        const std::vector<KeyStroke>& keys)
{
    if (recorder_)
        recorder_->Input(pc.FrameCount(), pointer, buttons, keys);
}

void Player::Finish(uint64_t frame)
{
    if (recorder_)
        recorder_->Finish(frame);
}

// The order of the key tests matters: fullscreen, pause, mute and screenshot come before the tests
// for a pause or a replay, so they work during both. `in` is passed by value but holds references,
// so what is written to it reaches the host.
bool Player::Handle(const SDL_Event& e, PendingInput in)
{
    switch (e.type) {
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            pause_.FocusLost();
            if (pause_.Paused()) {
                controls_.Release();
                in.buttonsDown = 0; // what was held is let go elsewhere
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            pause_.FocusGained();
            break;
        default:
            break;
        }
        return false;
    case SDL_MOUSEBUTTONDOWN:
        return pause_.Wake() || Replaying();
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return Replaying();
    case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        // A letter or digit pressed with Ctrl or Alt: the text event SDL sends after it is the chord's,
        // never typing, however soon the modifier is let go (its state is read when the text comes).
        chordKey_ = (k.mod & (KMOD_CTRL | KMOD_ALT)) && k.sym > 0 && k.sym < 128 ? k.sym : 0;
        if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT))
            return false; // the window's fullscreen switch
        if (options_.pauseKey.Matches(k)) {
            if (!e.key.repeat)
                pause_.Toggle();
            return true;
        }
        if (options_.muteKey.Matches(k)) {
            if (!e.key.repeat)
                volume_.ToggleMute();
            return true;
        }
        if (options_.screenshotKey.Matches(k) || k.sym == SDLK_PRINTSCREEN) {
            if (!e.key.repeat)
                screenshot_ = true;
            return true;
        }
        if (pause_.Paused()) {
            // The key that ends the pause is used up, and so is the text event after it. The flag
            // is set only for a key that types: set for an arrow, it would stay and eat the next
            // letter typed.
            if (!e.key.repeat && pause_.Wake())
                swallowText_ = TypesText(k);
            return true;
        }
        if (Replaying())
            return true;
        if (options_.paddleButtonKey.Matches(k)) {
            if (!e.key.repeat) {
                // `pressedSince` keeps a press that is over before the next retrace: down and up
                // in between leave `buttonsDown` at 0 but `pressedSince` at 1, and the host hands
                // over the two combined.
                in.buttonsDown |= 1;
                in.pressedSince |= 1;
            }
            return true;
        }
        if (!e.key.repeat && k.sym == SDLK_LEFT)
            controls_.KeyLeft(true);
        if (!e.key.repeat && k.sym == SDLK_RIGHT)
            controls_.KeyRight(true);
        if (!e.key.repeat && k.sym == SDLK_UP)
            controls_.KeyUp(true);
        if (!e.key.repeat && k.sym == SDLK_DOWN)
            controls_.KeyDown(true);
        return false; // the arrows reach the keyboard buffer too
    }
    case SDL_KEYUP:
        // Releases are followed during a pause or a replay too, so a button or direction let go
        // meanwhile does not stay held.
        if (options_.paddleButtonKey.IsKey(e.key.keysym.sym)) {
            in.buttonsDown &= uint16_t(~1u);
            return true;
        }
        if (e.key.keysym.sym == SDLK_LEFT)
            controls_.KeyLeft(false);
        if (e.key.keysym.sym == SDLK_RIGHT)
            controls_.KeyRight(false);
        if (e.key.keysym.sym == SDLK_UP)
            controls_.KeyUp(false);
        if (e.key.keysym.sym == SDLK_DOWN)
            controls_.KeyDown(false);
        return false;
    case SDL_TEXTINPUT:
        // SDL's codes for letters are the lower-case ones, so the text is lowered first:
        // Ctrl+Shift+O leaves 'o' in `chordKey_`, and a text event "O" is still taken as the
        // chord's. Longer text is never matched.
        if (chordKey_ != 0 && e.text.text[0] != 0 && e.text.text[1] == 0 &&
            std::tolower(uint8_t(e.text.text[0])) == chordKey_) {
            chordKey_ = 0;
            return true;
        }
        if (pause_.Paused() || Replaying() || swallowText_) {
            swallowText_ = false;
            return true;
        }
        return false;
    default:
        return HandleController(e, in);
    }
}

bool Player::HandleController(const SDL_Event& e, PendingInput in)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal `which` is the instance id, the key of the map; on arrival it is a device
        // index, as OpenController expects.
        if (const auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
        }
        controls_.Release();
        return true;
    case SDL_CONTROLLERAXISMOTION: // followed while paused too, so the stick is where it is on going on
        if (Replaying())
            return true;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            controls_.StickX(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            controls_.StickY(e.caxis.value);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // The press that ends a pause does nothing else; its release comes through later and
        // clears a bit that this press never set.
        if (down && pause_.Wake())
            return true;
        if (Replaying())
            return true;
        const auto button = [&](uint16_t bit) {
            if (down) {
                in.buttonsDown |= bit;
                in.pressedSince |= bit;
            } else {
                in.buttonsDown &= uint16_t(~bit);
            }
        };
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            button(1);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            button(2);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            // Only the press adds a key, to the same queue as typed ones, so holding the button
            // does not repeat it.
            if (down)
                in.keys.push_back(CharacterKey('o'));
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            if (down)
                in.keys.push_back(CharacterKey('h'));
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            controls_.PadLeft(down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            controls_.PadRight(down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            controls_.PadUp(down);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            controls_.PadDown(down);
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace blx
