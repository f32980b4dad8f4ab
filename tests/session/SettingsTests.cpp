// The settings file, its place, the command line over it, the window's keys, and what a recording
// carries in its header.
#include "Harness.h"
#include "input/Bindings.h"
#include "session/Recorder.h"
#include "session/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace blx {
namespace {

struct SettingsFixture : ::testing::Test
{
    std::filesystem::path dir = test::FreshFolder();
    void SetUp() override
    {
        setenv("HOME", (dir / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(SettingsFixture, EveryKeyABrokenLineAndTheRestApplies)
{
    const std::string text = "# my settings\n"
                             "scale = 2\n"
                             "fullscreen = on   # at start\n"
                             "volume=35\n"
                             "pause-on-focus-loss = off\n"
                             "dead-zone = 25\n"
                             "mute-key = Ctrl+F8\n"
                             "paddle-button-key = Right Ctrl\n"
                             "screenshot-key = F11\n"
                             "pause-key = none\n"
                             "remember-window = on\n"
                             "window-size = 1024x768\n"
                             "volume = loud\n"      // line 13: a bad value
                             "just some words\n"    // line 14: no key = value
                             "colour = blue\n"      // line 15: no such key
                             "headless = on\n"      // line 16: not a setting
                             "screenshot-key = q\n" // line 17: types text
                             "scaling = integer\n"
                             "renderer = software\n"
                             "vsync = off\n"
                             "scaling = wide\n"; // line 21
    HostOptions o;
    WindowMemory w;
    std::vector<std::string> warnings;
    ApplySettings(text, "blx.conf", o, w, warnings);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.volume, 35);
    EXPECT_FALSE(o.pauseOnFocusLoss);
    EXPECT_EQ(o.deadZone, 25);
    EXPECT_EQ(o.muteKey, "Ctrl+F8");
    EXPECT_EQ(o.paddleButtonKey, "Right Ctrl");
    EXPECT_EQ(o.screenshotKey, "F11");
    EXPECT_EQ(o.pauseKey, "none");
    EXPECT_TRUE(w.remember);
    EXPECT_EQ(w.width, 1024);
    EXPECT_EQ(w.height, 768);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.scaling, "integer");
    EXPECT_EQ(o.renderer, "software");
    EXPECT_FALSE(o.vsync);
    const std::vector<std::string> expected = {
        "blx.conf line 13: option --volume takes a number from 0 to 100, not 'loud'",
        "blx.conf line 14: not a 'key = value' line",
        "blx.conf line 15: unknown key 'colour'",
        "blx.conf line 16: unknown key 'headless'",
        "blx.conf line 17: option --screenshot-key: 'q' types text; add Ctrl+ or Alt+",
        "blx.conf line 21: option --scaling takes sharp, integer or stretch, not 'wide'",
    };
    EXPECT_EQ(warnings, expected);
}

TEST_F(SettingsFixture, TheFileIsFoundTheCommandLineWinsHeadlessReadsNone)
{
    Write(dir / "home/.config/blx/blx.conf", "volume = 20\nscale = 4\nfullscreen = on\n");
    Write(dir / "other.conf", "volume = 90\n");
    struct Case
    {
        std::vector<std::string> args;
        const char* xdgConfig; // nullptr: unset
        int volume, scale;
        bool fullscreen;
    };
    const std::string other = (dir / "other.conf").string(), xdg = (dir / "xdg").string();
    Write(dir / "xdg/blx/blx.conf", "volume = 55\n");
    for (const Case& c : {
             Case{{}, nullptr, 20, 4, true},
             Case{{"--volume", "60", "--fullscreen=off"}, nullptr, 60, 4, false},
             Case{{"--scale=1"}, nullptr, 20, 1, true},
             Case{{"--headless"}, nullptr, 70, 0, false},
             Case{{"--headless", "--config", other}, nullptr, 90, 0, false},
             Case{{"--config=" + other}, nullptr, 90, 0, false},
             Case{{}, xdg.c_str(), 55, 0, false},
         }) {
        if (c.xdgConfig)
            setenv("XDG_CONFIG_HOME", c.xdgConfig, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::vector<std::string> warnings;
        const RunOptions run = LoadRunOptions(c.args, warnings);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(run.host.volume, c.volume) << what;
        EXPECT_EQ(run.host.scale, c.scale) << what;
        EXPECT_EQ(run.host.fullscreen, c.fullscreen) << what;
        EXPECT_TRUE(warnings.empty()) << what;
    }
    std::vector<std::string> warnings;
    LoadRunOptions({"--config", (dir / "missing.conf").string()}, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], (dir / "missing.conf").string() + ": cannot read the settings file");
    warnings.clear();
    LoadRunOptions({"--headless", "--record", "x.txt"}, warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "--record and --replay are for the window; a headless run ignores them"});
    EXPECT_THROW(LoadRunOptions({"--volume", "101"}, warnings), OptionError);
    EXPECT_THROW(LoadRunOptions({"--pause-on-focus-loss", "maybe"}, warnings), OptionError);
}

TEST_F(SettingsFixture, TheWindowRemembersItsSizeInTheFileKeepingTheRest)
{
    const auto file = dir / "home/.config/blx/blx.conf";
    Write(file, "# mine\nremember-window = on\nfullscreen = off\nvolume = 40\n");
    ASSERT_TRUE(RememberWindow(file, true, 1000, 750));
    EXPECT_EQ(test::ReadAll(file),
              "# mine\nremember-window = on\nfullscreen = on\nvolume = 40\nwindow-size = 1000x750\n");
    ASSERT_TRUE(RememberWindow(file, false, 640, 480));
    EXPECT_EQ(test::ReadAll(file),
              "# mine\nremember-window = on\nfullscreen = off\nvolume = 40\nwindow-size = 640x480\n");
    EXPECT_FALSE(RememberWindow(dir / "home/.config/blx/blx.conf/under-a-file", false, 640, 480));
}

TEST(KeyBindings, NamesModifiersAndKeysThatTypeText)
{
    struct Case
    {
        const char* text;
        SDL_Keycode key;
        Uint16 modifiers;
        bool valid;
    };
    for (const Case& c : {
             Case{"Alt+M", SDLK_m, KMOD_ALT, true},
             Case{"ctrl+shift+s", SDLK_s, KMOD_CTRL | KMOD_SHIFT, true},
             Case{"Left Ctrl", SDLK_LCTRL, KMOD_NONE, true},
             Case{"F12", SDLK_F12, KMOD_NONE, true},
             Case{"Pause", SDLK_PAUSE, KMOD_NONE, true},
             Case{"none", SDLK_UNKNOWN, KMOD_NONE, true},
             Case{"m", SDLK_UNKNOWN, KMOD_NONE, false},
             Case{"Shift+m", SDLK_UNKNOWN, KMOD_NONE, false},
             Case{"Alt+", SDLK_UNKNOWN, KMOD_NONE, false},
             Case{"Hyper Space", SDLK_UNKNOWN, KMOD_NONE, false},
         }) {
        const auto b = ParseKeyBinding(c.text);
        ASSERT_EQ(b.has_value(), c.valid) << c.text;
        if (!b)
            continue;
        EXPECT_EQ(b->key, c.key) << c.text;
        EXPECT_EQ(b->modifiers, c.modifiers) << c.text;
    }
    const KeyBinding mute{SDLK_m, KMOD_ALT};
    EXPECT_TRUE(mute.Matches(SDL_Keysym{SDL_SCANCODE_M, SDLK_m, KMOD_RALT, 0}));
    EXPECT_FALSE(mute.Matches(SDL_Keysym{SDL_SCANCODE_M, SDLK_m, KMOD_LCTRL, 0}));
    EXPECT_FALSE(mute.Matches(SDL_Keysym{SDL_SCANCODE_N, SDLK_n, KMOD_LALT, 0}));
}

TEST(RecordingHeader, CarriesTheMachineAndTheTimeBackToTheOptions)
{
    MachineConfig config;
    config.cpuClass = 386;
    config.svga = "none";
    config.videoKb = 512;
    config.mouseButtons = 2;
    config.startSeconds = RecordableTimeOfDay(16 * 3600 + 3 * 60 + 12.256);
    const std::string header = RecordingHeader(config);
    EXPECT_EQ(header, "# blx-options: --time 16:03:12.26 --cpu 386 --svga none --vram 512 --mouse 2\n");
    const HostOptions o = ParseHostOptions(RecordedOptions("wait 3\n" + header + "key a\n"));
    ASSERT_TRUE(o.startSeconds);
    EXPECT_EQ(*o.startSeconds, config.startSeconds) << "to the bit";
    EXPECT_EQ(o.cpuClass, 386);
    EXPECT_EQ(o.svga, "none");
    EXPECT_EQ(o.videoKb, 512);
    EXPECT_EQ(o.mouseButtons, 2);
    // Only the machine and the time come from a header.
    EXPECT_EQ(RecordedOptions("# blx-options: --record x --cpu 86 --data /\n"),
              (std::vector<std::string>{"--cpu", "86"}));
    EXPECT_EQ(RecordableTimeOfDay(86399.999), 0.0) << "midnight comes round";
}

} // namespace
} // namespace blx
