// The window's conveniences on SDL's window-less driver: pause on focus loss, the keyboard paddle
// and the gamepad, mute, screenshots, and a replay the player cannot disturb.
#include "Harness.h"
#include "HostKit.h"
#include "SdlEvents.h"
#include "session/Pause.h"
#include "sound/SquareWave.h"
#include "sound/Volume.h"
#include "window/SdlHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace blx {
namespace {

using namespace test;

struct PlayerFixture : WindowFixture
{
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The window-less driver's window never has the focus, and SDL keeps a gamepad's events from
        // windows without it.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        setenv("HOME", dir.c_str(), 1); // nothing of the player's own home is touched
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_PICTURES_DIR", (dir / "pictures").c_str(), 1);
        Open(PlayerOptions{});
    }
    // The pointer starts in the middle of the picture.
    void Open(PlayerOptions options) { WindowFixture::Open(std::move(options), Point{160, 100}); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            NextRetrace();
    }
    void GraphicsMode()
    {
        Regs r;
        r.ax = 0x13;
        pc->Interrupt(0x10, r);
    }
};

TEST_F(PlayerFixture, FocusLossHoldsThePcUntilAClickInTheFocusedWindow)
{
    pc->PlayTone(440, 1); // a tone before the pause
    const size_t tones = pc->Sound().Played().size();
    const uint64_t before = pc->Now();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::thread elsewhere([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        KeyDown(SDLK_a); // while another window has the focus: nothing happens
        Text("a");
        Click();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        Click(); // goes on, and is not the game's
    });
    const auto start = std::chrono::steady_clock::now();
    NextRetrace();
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    elsewhere.join();
    EXPECT_GE(waited, 0.29);
    EXPECT_LE(pc->Now() - before, uint64_t(1e9 / 70.086) + 1) << "time went on while paused";
    EXPECT_EQ(pc->Sound().Played().size(), tones);
    EXPECT_FALSE(host->Paused());
    EXPECT_EQ(pc->Mouse().Buttons(), 0);
    EXPECT_TRUE(pc->Keys().Empty());

    Click();
    NextRetrace();
    EXPECT_EQ(pc->Mouse().Buttons(), 1) << "the next click is the game's";
}

TEST_F(PlayerFixture, PauseKeyPausesAndAKeyGoesOn)
{
    KeyDown(SDLK_PAUSE);
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        KeyDown(SDLK_x); // goes on; neither the key nor its text reaches the game
        Text("x");
        KeyDown(SDLK_y);
        Text("y");
    });
    NextRetrace();
    later.join();
    NextRetrace();
    EXPECT_EQ(pc->Keys().Take(), "y");
    EXPECT_TRUE(pc->Keys().Empty());
}

TEST_F(PlayerFixture, WithoutPauseOnFocusLossPlayGoesOn)
{
    PlayerOptions options;
    options.pauseOnFocusLoss = false;
    Open(options);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Click();
    NextRetrace();
    EXPECT_FALSE(host->Paused());
    EXPECT_EQ(pc->Mouse().Buttons(), 1);
}

// The pointer keys keep to the range the screen uses (play keeps its paddle in 21..161): after the
// paddle meets a wall the other key moves it at once. Up and Down move the pointer too.
TEST_F(PlayerFixture, PointerKeysKeepToTheScreensRangeAndMoveUpAndDown)
{
    PlayerOptions options;
    options.pointerRange = [] { return std::optional(std::pair{21, 161}); };
    Open(options);
    KeyDown(SDLK_RIGHT);
    Frames(70);
    KeyUp(SDLK_RIGHT);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().X(), 161) << "held against the wall";
    KeyDown(SDLK_LEFT);
    Frames(2);
    KeyUp(SDLK_LEFT);
    EXPECT_LT(pc->Mouse().X(), 161) << "the other key moves it at once";
    const int y = pc->Mouse().Y();
    KeyDown(SDLK_UP);
    Frames(10);
    KeyUp(SDLK_UP);
    NextRetrace();
    EXPECT_LT(pc->Mouse().Y(), y);
    const int up = pc->Mouse().Y();
    KeyDown(SDLK_DOWN);
    Frames(10);
    KeyUp(SDLK_DOWN);
    NextRetrace();
    EXPECT_GT(pc->Mouse().Y(), up);
    while (!pc->Keys().Empty())
        pc->Keys().Take(); // the arrows reached the keyboard buffer too

    options.pointerRange = [] { return std::optional<std::pair<int, int>>(); }; // the whole picture
    Open(options);
    KeyDown(SDLK_RIGHT);
    Frames(70);
    KeyUp(SDLK_RIGHT);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().X(), 319);
}

TEST_F(PlayerFixture, ArrowKeysMoveThePointerAcceleratingAndStillReachTheBuffer)
{
    ASSERT_EQ(pc->Mouse().X(), 160);
    KeyDown(SDLK_LEFT);
    Frames(21); // 0.3 s
    const int firstStretch = 160 - pc->Mouse().X();
    Frames(21);
    const int secondStretch = 160 - firstStretch - pc->Mouse().X();
    EXPECT_GE(firstStretch, 20);
    EXPECT_LE(firstStretch, 60);
    EXPECT_GT(secondStretch, firstStretch) << "held, it speeds up";
    EXPECT_EQ(pc->Keys().Take(), std::string("\0\x4B", 2));
    EXPECT_TRUE(pc->Keys().Empty());
    EXPECT_EQ(pc->Mouse().Y(), 100);

    KeyUp(SDLK_LEFT);
    NextRetrace();
    const int stopped = pc->Mouse().X();
    Frames(5);
    EXPECT_EQ(pc->Mouse().X(), stopped);

    KeyDown(SDLK_RIGHT);
    Frames(5);
    KeyUp(SDLK_RIGHT);
    EXPECT_GT(pc->Mouse().X(), stopped);

    // Left Ctrl is the left button, and no key.
    KeyDown(SDLK_LCTRL, KMOD_LCTRL);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().Buttons(), 1);
    KeyUp(SDLK_LCTRL);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().Buttons(), 0);
    pc->Keys().Take(); // the Right arrow
    EXPECT_TRUE(pc->Keys().Empty());
}

TEST_F(PlayerFixture, GamepadStickDpadAndButtons)
{
    // Full deflection: 480 units a second, 96 in 14 frames; a small one past the dead zone creeps.
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(14);
    EXPECT_NEAR(pc->Mouse().X(), 160 + 96, 1);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -6553); // 20 %: (5 / 85)^2 of full speed
    Frames(14);
    EXPECT_NEAR(pc->Mouse().X(), 160 + 96, 1);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -4000); // inside the dead zone
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Frames(70);
    const int x = pc->Mouse().X();
    EXPECT_EQ(pc->Mouse().Y(), 199);
    PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);

    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Frames(10);
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP);
    Frames(3);
    EXPECT_LT(pc->Mouse().Y(), 199);
    const int y = pc->Mouse().Y();
    Frames(3);
    EXPECT_EQ(pc->Mouse().Y(), y);
    EXPECT_EQ(pc->Mouse().X(), x);

    struct Case
    {
        Uint8 button;
        uint16_t mouse;
        const char* key;
    };
    for (const Case& c :
         {Case{SDL_CONTROLLER_BUTTON_A, 1, ""}, Case{SDL_CONTROLLER_BUTTON_B, 2, ""},
          Case{SDL_CONTROLLER_BUTTON_START, 0, "o"}, Case{SDL_CONTROLLER_BUTTON_BACK, 0, "h"}}) {
        PadButton(SDL_CONTROLLERBUTTONDOWN, c.button);
        NextRetrace();
        EXPECT_EQ(pc->Mouse().Buttons(), c.mouse) << int(c.button);
        EXPECT_EQ(pc->Keys().Empty() ? "" : pc->Keys().Take(), std::string(c.key)) << int(c.button);
        PadButton(SDL_CONTROLLERBUTTONUP, c.button);
        NextRetrace();
        EXPECT_EQ(pc->Mouse().Buttons(), 0) << int(c.button);
    }
}

TEST_F(PlayerFixture, AGamepadPluggedInDuringTheRunIsOpenedAndMovesThePointer)
{
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    NextRetrace(); // the device arrives, and the window opens it
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr) << "not opened";
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frames(14);
    EXPECT_NEAR(pc->Mouse().X(), 160 + 96, 2);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().Buttons(), 1);
    SDL_JoystickDetachVirtual(index);
    NextRetrace(); // unplugged: nothing held any more
    const int x = pc->Mouse().X();
    Frames(3);
    EXPECT_EQ(pc->Mouse().X(), x);
}

TEST_F(PlayerFixture, MuteKeyIsTheWindowsAlone)
{
    KeyDown(SDLK_m, KMOD_LALT);
    NextRetrace();
    EXPECT_TRUE(host->Muted());
    KeyDown(SDLK_m, KMOD_RALT);
    NextRetrace();
    EXPECT_FALSE(host->Muted());
    EXPECT_TRUE(pc->Keys().Empty());
}

// A quick Alt+M: Alt is up again before the text event is read (SDL's modifier state then says no
// Alt); the text is the chord's and never types. A plain m afterwards still does.
TEST_F(PlayerFixture, AQuickChordNeverTypesItsLetter)
{
    for (const Uint16 mod : {Uint16(KMOD_LALT), Uint16(KMOD_RALT)}) {
        KeyDown(SDLK_m, mod);
        KeyUp(SDLK_m);
        KeyUp(SDLK_LALT);
        Text("m");
        NextRetrace();
        EXPECT_TRUE(pc->Keys().Empty()) << mod;
    }
    EXPECT_FALSE(host->Muted()) << "muted and back";
    KeyDown(SDLK_m);
    Text("m");
    NextRetrace();
    EXPECT_EQ(pc->Keys().Empty() ? "" : pc->Keys().Take(), "m");
}

// While the intro player has the window: a gamepad that arrives is opened, and the keys typed wait in
// the keyboard buffer as on DOS, but for the first, which the intro player read (a key ends it).
TEST_F(PlayerFixture, WhileTheIntroRunsAGamepadIsOpenedAndTheKeysAfterTheFirstWait)
{
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Text("a"); // ends the intro
    Text("b");
    KeyDown(SDLK_UP);
    Click(SDL_BUTTON_RIGHT); // the intro player's, not the probe screen's
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(host->ChildRunning(*pc));
    NextRetrace();
    EXPECT_EQ(pc->Keys().Take(), "b");
    EXPECT_FALSE(pc->Keys().Empty()) << "Up waits too";
    pc->Keys().Take();
    EXPECT_TRUE(pc->Keys().Empty());
    EXPECT_EQ(pc->Mouse().Buttons(), 0);
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr) << "the gamepad that came during the intro is not open";
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().Buttons(), 1);
    SDL_JoystickDetachVirtual(index);
    NextRetrace();

    // More than the buffer's 15 keys during the intro: the 15 after the first are kept.
    for (int i = 0; i < 20; ++i)
        Text("k");
    EXPECT_TRUE(host->ChildRunning(*pc));
    NextRetrace();
    int kept = 0;
    while (!pc->Keys().Empty() && kept < 30) {
        pc->Keys().Take();
        ++kept;
    }
    EXPECT_EQ(kept, 15);
}

TEST(Volume, ScalesTheSamplesAndMuteSilencesThem)
{
    SquareWave wave(44100);
    wave.Queue(1000, 50'000'000);
    std::vector<int16_t> samples(2000);
    wave.Fill(samples.data(), int(samples.size()));
    const auto peak = [](const std::vector<int16_t>& s) {
        int top = 0;
        for (const int16_t v : s)
            top = std::max(top, std::abs(int(v)));
        return top;
    };
    ASSERT_EQ(peak(samples), 6553);
    struct Case
    {
        int volume;
        bool muted;
        int peak;
    };
    for (const Case& c : {Case{100, false, 6553}, Case{70, false, 4581}, Case{50, false, 3276},
                          Case{0, false, 0}, Case{70, true, 0}}) {
        VolumeControl volume(c.volume);
        if (c.muted)
            volume.ToggleMute();
        auto scaled = samples;
        ScaleSamples(scaled.data(), int(scaled.size()), volume.Gain());
        EXPECT_EQ(peak(scaled), c.peak) << c.volume;
        for (size_t i = 0; i < samples.size(); i += 97) // the same wave, only quieter
            EXPECT_EQ(scaled[i], samples[i] * volume.Gain() / 256) << i;
    }
}

TEST_F(PlayerFixture, ScreenshotKeyWritesBothPicturesAndTheGameGoesOn)
{
    GraphicsMode();
    for (int x = 0; x < 160; ++x)
        pc->VideoMemory()[320 * 50 + x] = 4; // a red half line on row 50
    pc->Video().SetDacEntry(4, {63, 0, 0});
    testing::internal::CaptureStdout();
    KeyDown(SDLK_F12);
    NextRetrace();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(pc->Keys().Empty());
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(dir / "pictures" / "blx"))
        files.push_back(f.path());
    ASSERT_EQ(files.size(), 2u);
    if (files[0].string().ends_with("-320x200.png"))
        std::swap(files[0], files[1]);
    EXPECT_EQ(said, "blx: screenshot " + files[0].string() + "\n");
    EXPECT_TRUE(files[1].string().ends_with("-320x200.png")) << files[1];
    const auto shown = ReadPng(files[0]), raw = ReadPng(files[1]);
    ASSERT_TRUE(shown && raw);
    EXPECT_EQ(shown->width, 1280);
    EXPECT_EQ(shown->height, 960);
    EXPECT_EQ(raw->width, 320);
    EXPECT_EQ(raw->height, 200);
    EXPECT_EQ(raw->pixels[320 * 50 + 10], 0xFF0000u);
    EXPECT_EQ(raw->pixels[320 * 50 + 200], 0x000000u);
    EXPECT_EQ(raw->pixels[320 * 51 + 10], 0x000000u);
    // Each picture pixel is a block of 4 x 4.8: row 50 covers rows 240..244 of the 4:3 picture.
    EXPECT_EQ(shown->pixels[1280 * 242 + 40], 0xFF0000u);
    EXPECT_EQ(shown->pixels[1280 * 242 + 800], 0x000000u);
    EXPECT_EQ(shown->pixels[1280 * 236 + 40], 0x000000u);

    // A folder that cannot be made: one line, and play goes on.
    PlayerOptions options;
    options.screenshots = files[0] / "inside-a-file";
    Open(options);
    testing::internal::CaptureStderr();
    KeyDown(SDLK_PRINTSCREEN);
    NextRetrace();
    const std::string failed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(failed.starts_with("blx: no screenshot: cannot create ")) << failed;
    EXPECT_EQ(std::count(failed.begin(), failed.end(), '\n'), 1);
    NextRetrace();
}

TEST(PauseOverlay, DimsThePictureAndBoxesTheWordAtTheCentre)
{
    for (const int width : {320, 640}) {
        Picture p;
        p.width = width;
        p.height = width * 5 / 8;
        p.pixels.assign(size_t(p.width) * size_t(p.height), 0xFFFFFF);
        DrawPauseOverlay(p);
        EXPECT_EQ(p.pixels[0], 0x3F3F3Fu) << width; // a quarter of the light
        const int unit = width / 320;
        const int boxLeft = (p.width - 200 * unit) / 2, boxTop = (p.height - 56 * unit) / 2;
        EXPECT_EQ(p.pixels[size_t(boxTop) * p.width + p.width / 2], 0xE0E0E0u) << width; // the frame
        EXPECT_EQ(p.pixels[size_t(boxTop + 3 * unit) * p.width + boxLeft + 3 * unit], 0x202840u) << width;
        int white = 0;
        for (int y = boxTop; y < boxTop + 30 * unit; ++y)
            for (int x = boxLeft; x < boxLeft + 200 * unit; ++x)
                white += p.pixels[size_t(y) * p.width + x] == 0xFFFFFF;
        EXPECT_GT(white, 100 * unit * unit) << "the word PAUSED";
    }
}

TEST_F(PlayerFixture, AReplayPlaysItsInputAndIgnoresThePlayersUntilItEnds)
{
    PlayerOptions options;
    options.replay = ParseScript("mouse 10 20\nwait 2\nbuttons 1\nkey a\nwait 1\nmouse 30 40 0\nwait 2\n");
    options.replaying = true;
    Open(options);
    EXPECT_EQ(pc->Mouse().X(), 10) << "at power-on";
    Motion(900, 700);
    Click(SDL_BUTTON_RIGHT);
    Text("z");
    KeyDown(SDLK_LCTRL);
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    Frames(2);
    EXPECT_EQ(pc->Mouse().X(), 10);
    EXPECT_EQ(pc->Mouse().Buttons(), 1);
    EXPECT_EQ(pc->Keys().Take(), "a");
    EXPECT_TRUE(pc->Keys().Empty());
    NextRetrace();
    EXPECT_EQ(pc->Mouse().X(), 30);
    EXPECT_EQ(pc->Mouse().Y(), 40);
    EXPECT_EQ(pc->Mouse().Buttons(), 0);
    testing::internal::CaptureStdout();
    Frames(2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "blx: the replay has ended at frame 5; the game is yours\n");
    Motion(480, 360);
    NextRetrace();
    EXPECT_EQ(pc->Mouse().X(), 160) << "the player has it now";
}

TEST_F(PlayerFixture, AReplaysStateLinesWriteTheProgramsStateAtTheirFrame)
{
    PlayerOptions options;
    const auto first = dir / "first.json", second = dir / "second.json";
    options.replay = ParseScript("wait 2\nstate " + first.string() + "\nwait 3\nstate " + second.string() +
                                 "\nwait 1\nstate " + (dir / "none" / "x.json").string() + "\n");
    options.replaying = true;
    options.stateDump = [this] { return "frame " + std::to_string(pc->FrameCount()) + "\n"; };
    Open(options);
    Frames(5);
    EXPECT_EQ(ReadAll(first), "frame 2\n");
    EXPECT_EQ(ReadAll(second), "frame 5\n");
    try {
        NextRetrace();
        ADD_FAILURE() << "a state file that cannot be written goes unsaid";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line, 6);
    }
}

} // namespace
} // namespace blx
