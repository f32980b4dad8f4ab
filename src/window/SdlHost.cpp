#include "window/SdlHost.h"

#include "formats/Message.h"
#include "input/Keys.h"
#include "pc/Fatal.h"
#include "picture/Layout.h"
#include "picture/Picture.h"
#include "picture/Screen.h"
#include "session/Screenshot.h"
#include "session/Settings.h"
#include "sound/SoundDevice.h"
#include "sound/SquareWave.h"
#include "sound/Volume.h"
#include "window/Desktop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>

namespace blx {
namespace {

using Clock = std::chrono::steady_clock;

// Behind the wall clock by more than this (a slow stretch, a program run by the command
// interpreter), emulated time slips instead of rushing to catch up.
constexpr auto MaxLag = std::chrono::milliseconds(250);
// Ahead of the wall clock by less than this, emulated time runs on without a sleep.
constexpr auto MinSleep = std::chrono::milliseconds(1);

// Holds the audio device locked, so the audio thread does not run its callback meanwhile.
class AudioLock
{
public:
    explicit AudioLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~AudioLock() { SDL_UnlockAudioDevice(device_); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// The speaker through SDL audio, opened at start-up; without a sound device the game plays on in
// silence, and one line says so. Where nothing could play, the audio library is not started at all.
class SoundOutput
{
public:
    SoundOutput(std::ostream& notes, const std::string& program)
    {
        bool opened = false;
        if (SoundMayPlay()) {
            const QuietErrors quiet; // the audio libraries report a missing device in many lines
            opened = Open();
        } else {
            failed_ = true;
        }
        if (!opened)
            Tell(notes, program, "no sound device: playing silent");
    }
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    ~SoundOutput()
    {
        if (device_ != 0)
            SDL_CloseAudioDevice(device_);
        if (opened_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void SetGain(int gain) { gain_ = gain; }
    // Holds the sound where it is (the PC is paused), or lets it go on.
    void Hold(bool hold)
    {
        if (device_ != 0)
            SDL_PauseAudioDevice(device_, hold ? 1 : 0);
    }

    void Play(double hz, uint64_t durationNs)
    {
        if (!Open())
            return;
        const AudioLock lock(device_);
        wave_->Queue(hz, durationNs);
    }

private:
    bool Open()
    {
        if (device_ != 0 || failed_)
            return device_ != 0;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failed_ = true;
            return false;
        }
        opened_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = [](void* self, Uint8* stream, int len) {
            auto* sound = static_cast<SoundOutput*>(self);
            sound->wave_->Fill(reinterpret_cast<int16_t*>(stream), len / 2);
            ScaleSamples(reinterpret_cast<int16_t*>(stream), len / 2, sound->gain_);
        };
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            // Closed again at once: the audio library would go on looking for devices meanwhile.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            opened_ = false;
            failed_ = true;
            return false;
        }
        wave_ = std::make_unique<SquareWave>(have.freq);
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    SDL_AudioDeviceID device_ = 0;
    bool opened_ = false, failed_ = false;
    std::unique_ptr<SquareWave> wave_; // filled on SDL's audio thread, with the device locked
    std::atomic<int> gain_ = 256;
};

// Mouse button bits of the mouse driver.
uint16_t ButtonBit(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

// Keys that type no character: Enter, Esc, Backspace, Tab and the extended keys.
std::optional<KeyStroke> SpecialKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return CharacterKey(13);
    case SDLK_ESCAPE:
        return CharacterKey(27);
    case SDLK_BACKSPACE:
        return CharacterKey(8);
    case SDLK_TAB:
        return CharacterKey(9);
    case SDLK_UP:
        return KeyStroke{0, scan::Up};
    case SDLK_DOWN:
        return KeyStroke{0, scan::Down};
    case SDLK_LEFT:
        return KeyStroke{0, scan::Left};
    case SDLK_RIGHT:
        return KeyStroke{0, scan::Right};
    case SDLK_HOME:
        return KeyStroke{0, scan::Home};
    case SDLK_END:
        return KeyStroke{0, scan::End};
    case SDLK_PAGEUP:
        return KeyStroke{0, scan::PageUp};
    case SDLK_PAGEDOWN:
        return KeyStroke{0, scan::PageDown};
    case SDLK_INSERT:
        return KeyStroke{0, scan::Insert};
    case SDLK_DELETE:
        return KeyStroke{0, scan::Delete};
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10)
        return KeyStroke{0, uint8_t(scan::F1 + (key - SDLK_F1))};
    return std::nullopt;
}

} // namespace

struct SdlHost::Impl
{
    SdlVideo video;
    SdlScreen screen;
    SoundOutput sound;
    ScreenPicture picture; // what the PC shows, kept up to date box by box
    Overlay overlay;
    Picture overlaid; // the picture with the overlay drawn over it
    Player player;
    const Pc* pc = nullptr;
    int windowedW = 0, windowedH = 0; // the size of the window when last not fullscreen

    Clock::time_point epoch;
    bool quit = false, dirty = true, dismissed = false;
    // While a program the game started runs: whether it has taken its key (the first one typed).
    bool inChild = false, childTookKey = false;
    bool cursorShown = true;

    // Input waiting for the next retrace.
    Point pointer;
    bool pointerMoved = false;
    uint16_t buttonsDown = 0, pressedSince = 0;
    std::vector<KeyStroke> keys;

    Impl(const Settings& settings, PlayerOptions options)
        : screen(settings), sound(settings.notes ? *settings.notes : std::cerr, settings.program),
          player(std::move(options))
    {
        ShowWindowIcon(screen.Window());
        SDL_StartTextInput();
        sound.SetGain(player.Gain());
        const PlayerOptions& remembered = player.Options();
        if (settings.scale <= 0 && remembered.width > 0)
            SDL_SetWindowSize(screen.Window(), remembered.width, remembered.height);
        SDL_GetWindowSize(screen.Window(), &windowedW, &windowedH);
    }

    ~Impl()
    {
        if (pc)
            player.Finish(pc->FrameCount());
        if (const auto& file = player.Options().remember) {
            const bool full = SDL_GetWindowFlags(screen.Window()) & SDL_WINDOW_FULLSCREEN;
            if (!full)
                SDL_GetWindowSize(screen.Window(), &windowedW, &windowedH);
            if (const std::string problem = RememberWindow(*file, full, windowedW, windowedH);
                !problem.empty())
                Tell(std::cerr, player.Options().program, "the window's size is not remembered: " + problem);
        }
    }

    void ShowCursor(bool show)
    {
        if (show != cursorShown) {
            SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
            cursorShown = show;
        }
    }

    void ToggleFullscreen()
    {
        SDL_Window* window = screen.Window();
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        Redraw();
    }

    void Handle(const SDL_Event& e)
    {
        if (player.Handle(e, PendingInput{buttonsDown, pressedSince, keys})) {
            sound.SetGain(player.Gain());
            return;
        }
        switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            Redraw();
            if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                ShowCursor(true);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
                !(SDL_GetWindowFlags(screen.Window()) & SDL_WINDOW_FULLSCREEN))
                SDL_GetWindowSize(screen.Window(), &windowedW, &windowedH);
            break;
        case SDL_MOUSEMOTION: {
            pointer = screen.PointerAt(e.motion.x, e.motion.y);
            pointerMoved = true;
            ShowCursor(!screen.OnPicture(e.motion.x, e.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            buttonsDown |= ButtonBit(e.button.button);
            pressedSince |= ButtonBit(e.button.button);
            dismissed = true;
            break;
        case SDL_MOUSEBUTTONUP:
            buttonsDown &= uint16_t(~ButtonBit(e.button.button));
            break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                (e.key.keysym.mod & KMOD_ALT)) {
                if (!e.key.repeat)
                    ToggleFullscreen();
                break;
            }
            if (!e.key.repeat)
                dismissed = true;
            if (const auto key = SpecialKey(e.key.keysym.sym))
                keys.push_back(*key);
            break;
        case SDL_TEXTINPUT:
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_ALT))
                break;
            if (const auto bytes = Utf8ToCp437(e.text.text))
                for (const uint8_t b : *bytes)
                    keys.push_back(CharacterKey(b));
            break;
        default:
            break;
        }
    }

    // Once a retrace: the display server is asked for events only when the screen finds it may have some.
    void Pump()
    {
        player.UpdateControllers();
        if (screen.EventsMayWait())
            SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            Handle(e);
    }

    void StopIfClosed() const
    {
        if (quit)
            throw PowerOff{0};
    }

    // Input reaches the PC only at a retrace, and the events are taken there: a sleep has nothing to
    // wake for early, so it is one sleep, without a look at the display server. A wait shorter than
    // `MinSleep` (the end of a retrace) is not slept: the next longer sleep takes it up.
    static void SleepUntil(Clock::time_point target)
    {
        if (target - Clock::now() >= MinSleep)
            std::this_thread::sleep_until(target);
    }

    // Keeps emulated time on the wall clock: waits while it is ahead, slips while far behind; holds
    // it while paused. Every look at the event queue asks the display server, so the queue is emptied
    // once a retrace.
    void KeepPace(const Pc& pc, uint64_t emulatedNs, bool pump)
    {
        for (;;) {
            if (player.Paused())
                WaitWhilePaused(pc);
            const auto target = epoch + std::chrono::nanoseconds(emulatedNs);
            const auto now = Clock::now();
            if (now - target > MaxLag || !player.Options().paced)
                epoch += now - target;
            else
                SleepUntil(target);
            if (pump)
                Pump();
            StopIfClosed();
            if (!player.Paused())
                return;
        }
    }

    // The PC stands still, the sound holds, and the window shows that it is paused.
    void WaitWhilePaused(const Pc& pc)
    {
        const auto start = Clock::now();
        sound.Hold(true);
        Overlay under = overlay;
        overlay = [under](Picture& p) {
            if (under)
                under(p);
            DrawPauseOverlay(p);
        };
        Redraw();
        Present(pc);
        while (player.Paused()) {
            player.UpdateControllers();
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 100))
                Handle(e);
            StopIfClosed();
            Screenshot();
            if (dirty)
                Present(pc);
        }
        overlay = std::move(under);
        sound.Hold(false);
        epoch += Clock::now() - start;
        Redraw();
        Present(pc);
    }

    // The picture as the PC shows it, without what the window draws over it.
    void Screenshot()
    {
        if (!player.ScreenshotAsked())
            return;
        const std::string& program = player.Options().program;
        try {
            const auto folder =
                player.Options().screenshots ? *player.Options().screenshots : ScreenshotFolder();
            const auto files = SaveScreenshot(picture.Current(), folder, std::time(nullptr));
            Tell(std::cout, program, "screenshot " + Shown(files.picture.string()));
        } catch (const std::exception& e) {
            Tell(std::cerr, program, std::string("no screenshot: ") + e.what());
        }
    }

    void HandOver(Pc& pc)
    {
        sound.SetGain(player.Gain());
        if (player.Replay(pc)) { // the recording plays; the player only watches
            pointerMoved = false;
            pressedSince = 0;
            keys.clear();
            return;
        }
        if (!pointerMoved)
            pointer = {pc.Mouse().X(), pc.Mouse().Y()};
        pointerMoved |= player.StepPointer(pointer); // the gamepad and the arrow keys
        if (pointerMoved)
            pc.Mouse().SetPosition(pointer.x, pointer.y);
        const uint16_t buttons = uint16_t(buttonsDown | pressedSince);
        pc.Mouse().SetButtons(buttons);
        pressedSince = 0;
        std::vector<KeyStroke> taken;
        for (const auto& k : keys)
            if (pc.Keys().Push(k.ascii, k.scan)) // a full buffer drops the key, as the BIOS does
                taken.push_back(k);
        player.HandedOver(pc, pointerMoved ? std::optional(pointer) : std::nullopt, buttons, taken);
        pointerMoved = false;
        keys.clear();
    }

    // The whole window is drawn again at the next present.
    void Redraw()
    {
        dirty = true;
        screen.Invalidate();
    }

    // Shows what changed since the last present: only its boxes are scaled and pushed.
    void Present(const Pc& pc)
    {
        const std::vector<Rect>& changed = picture.Update(StateOf(pc));
        if (changed.empty() && !dirty) {
            screen.Flush(); // a present held back to the display's rate
            return;
        }
        dirty = false;
        if (!overlay) {
            screen.Present(picture.View(), changed);
            return;
        }
        overlaid = picture.Current();
        overlay(overlaid);
        screen.Present(overlaid, {picture.Whole()});
    }
};

SdlHost::SdlHost(Settings settings, PlayerOptions player)
    : impl_(std::make_unique<Impl>(settings, std::move(player)))
{}

SdlHost::~SdlHost() = default;

void SdlHost::Start(Pc& pc)
{
    impl_->pc = &pc;
    impl_->player.Start(pc);
    impl_->Present(pc);
    impl_->epoch = Clock::now() - std::chrono::nanoseconds(pc.Now());
}

bool SdlHost::Paused() const
{
    return impl_->player.Paused();
}

bool SdlHost::Muted() const
{
    return impl_->player.Muted();
}

void SdlHost::Retrace(Pc& pc)
{
    Impl& m = *impl_;
    m.inChild = false;
    m.KeepPace(pc, pc.Now(), true);
    m.HandOver(pc);
    m.Present(pc);
    m.Screenshot();
}

void SdlHost::Idle(Pc& pc, uint64_t until)
{
    // Retrace by retrace, so each picture is shown at its own time.
    while (pc.Now() < until) {
        const uint64_t next = std::min(until, pc.NextRetraceStart());
        impl_->KeepPace(pc, next, false);
        pc.AdvanceTo(next);
    }
}

void SdlHost::ToneStarted(Pc&, const Tone& tone)
{
    impl_->sound.Play(tone.hz, tone.durationNs);
}

std::vector<std::string> SdlHost::ChildEnvironment()
{
    if (const unsigned long window = impl_->screen.X11Window())
        return {"BLX_WINDOW_ID=" + std::to_string(window)};
    return {};
}

bool SdlHost::ChildRunning(Pc&)
{
    // The program started by the command interpreter has the window and the input; only closing the
    // window counts.
    Impl& m = *impl_;
    if (!m.inChild) {
        m.inChild = true;
        m.childTookKey = false;
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 20)) {
        do {
            switch (e.type) {
            case SDL_QUIT:
                m.quit = true;
                break;
            case SDL_WINDOWEVENT: // the focus, for the pause once the PC runs again
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
                m.player.Handle(e, PendingInput{m.buttonsDown, m.pressedSince, m.keys});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
                m.Handle(e);
                break;
            default:
                break;
            }
        } while (SDL_PollEvent(&e));
    }
    // Keys typed meanwhile wait in the keyboard buffer, as on DOS, but for the first: the program
    // read that one (the intro ends on a key). The buffer's 15 keys take the rest; a click is its.
    if (!m.childTookKey && !m.keys.empty()) {
        m.keys.erase(m.keys.begin());
        m.childTookKey = true;
    }
    m.pressedSince = 0;
    m.Redraw();
    return !m.quit;
}

void SdlHost::ShowUntilDismissed(Pc& pc)
{
    Impl& m = *impl_;
    m.Pump();
    m.StopIfClosed();
    m.Redraw();
    m.Present(pc);
    m.dismissed = false;
    m.ShowCursor(true);
    SDL_Event e;
    while (!m.dismissed && SDL_WaitEvent(&e)) {
        m.Handle(e);
        m.ShowCursor(true);
        if (m.quit)
            return;
        if (m.dirty)
            m.Present(pc);
    }
}

void SdlHost::SetOverlay(Overlay overlay)
{
    impl_->overlay = std::move(overlay);
    impl_->Redraw();
}

const Picture& SdlHost::CurrentPicture() const
{
    return impl_->picture.Current();
}

const SdlScreen& SdlHost::Screen() const
{
    return impl_->screen;
}

} // namespace blx
