// The settings file, its place, the command line over it, the window's keys, and what a recording
// carries in its header.
#include "Harness.h"
#include "NotRegular.h"
#include "formats/Message.h"
#include "input/Bindings.h"
#include "script/Script.h"
#include "session/Recorder.h"
#include "session/Screenshot.h"
#include "session/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace blx {
namespace {

// Checks how settings text becomes options, how the command line goes over the file, how the
// window's size is written back, and what key names and recording headers give. The fixture gives
// each test a folder of its own, points HOME below it and clears XDG_CONFIG_HOME, so the default
// file is home/.config/blx/blx.conf. Tests put files there, call the loader or the writer, and
// compare options, warnings and bytes on disk. The environment belongs to the whole process and
// TearDown does not restore it, so SetUp sets both variables anew. The last two tests need no
// folder.
struct SettingsFixture : ::testing::Test
{
    std::filesystem::path dir = test::FreshFolder();
    void SetUp() override
    {
        setenv("HOME", (dir / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Makes the missing parent folders first, as not even "home" exists after SetUp. Binary mode
    // keeps the bytes as given, and the temporary stream closes at the end of its statement, so
    // the text is on disk when Write returns.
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
    // Compared whole, so the order counts too: one warning for each refused line, in the order of
    // the file, and none for the good lines between them.
    const std::vector<std::string> expected = {
        "blx.conf line 13: option --volume takes a number from 0 to 100, not 'loud'",
        "blx.conf line 14: not a 'key = value' line: 'just some words'",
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
        // A borrowed pointer: the last row holds xdg.c_str(), so the string xdg has to outlive the
        // table.
        const char* xdgConfig; // nullptr: unset
        int volume, scale;
        bool fullscreen;
    };
    const std::string other = (dir / "other.conf").string(), xdg = (dir / "xdg").string();
    Write(dir / "xdg/blx/blx.conf", "volume = 55\n");
    // A file named by --config replaces the default one and is not laid over it: other.conf sets
    // volume alone, so scale comes back as its default 0 and not as the 4 of the home file. A
    // plain --headless skips the home file and keeps volume 70, but reads a file that is named.
    // With XDG_CONFIG_HOME set, the file under it is used in place of the one under HOME.
    for (const Case& c : {
             Case{{}, nullptr, 20, 4, true},
             Case{{"--volume", "60", "--fullscreen=off"}, nullptr, 60, 4, false},
             Case{{"--scale=1"}, nullptr, 20, 1, true},
             Case{{"--headless"}, nullptr, 70, 0, false},
             Case{{"--headless", "--config", other}, nullptr, 90, 0, false},
             Case{{"--config=" + other}, nullptr, 90, 0, false},
             Case{{}, xdg.c_str(), 55, 0, false},
         }) {
        // Set or cleared on each turn, so that no row depends on what the row before it left in
        // the environment.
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
    EXPECT_EQ(warnings[0], (dir / "missing.conf").string() + ": no such settings file");
    // Emptied so that the next comparison sees the warnings of its own call alone.
    warnings.clear();
    LoadRunOptions({"--headless", "--record", "x.txt"}, warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "--record and --replay are for the window; a headless run ignores them"});
    // A bad value on the command line throws, where the same mistake in the file only warns. 101
    // is the first number above the range 0 to 100.
    EXPECT_THROW(LoadRunOptions({"--volume", "101"}, warnings), OptionError);
    EXPECT_THROW(LoadRunOptions({"--pause-on-focus-loss", "maybe"}, warnings), OptionError);
}

TEST_F(SettingsFixture, TheWindowRemembersItsSizeInTheFileKeepingTheRest)
{
    const auto file = dir / "home/.config/blx/blx.conf";
    Write(file, "# mine\nremember-window = on\nfullscreen = off\nvolume = 40\n");
    // An empty string means written; otherwise the result says what went wrong. The fullscreen
    // line is changed where it stands, and window-size, which the file does not have yet, goes at
    // the end.
    ASSERT_EQ(RememberWindow(file, true, 1000, 750), "");
    EXPECT_EQ(test::ReadAll(file),
              "# mine\nremember-window = on\nfullscreen = on\nvolume = 40\nwindow-size = 1000x750\n");
    // The second call finds the window-size line that the first one added and must replace it, so
    // that closing the window again and again does not make the file grow.
    ASSERT_EQ(RememberWindow(file, false, 640, 480), "");
    EXPECT_EQ(test::ReadAll(file),
              "# mine\nremember-window = on\nfullscreen = off\nvolume = 40\nwindow-size = 640x480\n");
    // blx.conf is a regular file here, so no folder can be made in its place and the write has to
    // report a problem.
    EXPECT_NE(RememberWindow(dir / "home/.config/blx/blx.conf/under-a-file", false, 640, 480), "");
}

// The window's settings writer goes through the file layer: nothing planted beside the file is
// followed, a protected file is left alone, the mode stays, and a link to the file stays a link.
TEST_F(SettingsFixture, TheWindowsWriterNeverFollowsAPlantedLinkAndKeepsTheFilesMode)
{
    const auto folder = dir / "home/.config/blx", file = folder / "blx.conf";
    struct Case
    {
        const char* what;
        std::function<void()> put;
        bool written;
        std::filesystem::perms mode; // of the file afterwards
    };
    // Turns an octal number into the enum type, as std::filesystem::perms takes no plain int
    // without a cast.
    const auto perms = [](int bits) { return std::filesystem::perms(bits); };
    // The lambdas only run in the loop below, once the folder has been emptied. The 0644 of the
    // first row is what a newly created file gets under a umask of 022, so that row relies on the
    // umask of the test run.
    const Case cases[] = {
        {"a link planted at the old temporary's name",
         [&] {
             Write(file, "volume = 40\n");
             // The link's target does not exist. A writer that opened this name would create
             // "outside" through the link, which the check in the loop would then find.
             std::filesystem::create_symlink(dir / "outside", folder / "blx.conf.new");
         },
         true, perms(0644)},
        {"a write-protected file",
         [&] {
             Write(file, "volume = 40\n");
             // Protected only after Write has filled it, since the mode would stop an ordinary
             // user from opening it for writing.
             std::filesystem::permissions(file, perms(0444));
         },
         false, perms(0444)},
        {"a private file",
         [&] {
             Write(file, "volume = 40\n");
             // Differs from the mode a new file normally gets, so a writer that swaps in a fresh
             // file without carrying the mode over fails this row.
             std::filesystem::permissions(file, perms(0600));
         },
         true, perms(0600)},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        c.put();
        const std::string problem = RememberWindow(file, false, 640, 480);
        // Ties the report to the result: a problem is returned exactly when the file was not
        // written, and the next check compares the content for both outcomes.
        EXPECT_EQ(problem.empty(), c.written) << c.what << ": " << problem;
        EXPECT_EQ(test::ReadAll(file),
                  c.written ? "volume = 40\nfullscreen = off\nwindow-size = 640x480\n" : "volume = 40\n")
            << c.what;
        EXPECT_EQ(std::filesystem::status(file).permissions() & perms(0777), c.mode) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "outside")) << c.what;
        EXPECT_FALSE(std::filesystem::is_symlink(file)) << c.what;
    }
    // Uses the file left by the last row, which was private and writable, and now checks the exact
    // wording of the refusal.
    std::filesystem::permissions(file, perms(0444));
    EXPECT_EQ(RememberWindow(file, false, 640, 480), file.string() + ": write-protected, left as it is");

    // blx.conf a link into a dotfiles folder: its target is written, and it stays a link.
    std::filesystem::remove_all(folder);
    Write(dir / "dotfiles/blx.conf", "scale = 2\n");
    // Write made only the dotfiles folder, so the link's own folder has to be made before the
    // link.
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(dir / "dotfiles/blx.conf", file);
    EXPECT_EQ(RememberWindow(file, true, 800, 600), "");
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(test::ReadAll(dir / "dotfiles/blx.conf"),
              "scale = 2\nfullscreen = on\nwindow-size = 800x600\n");
    // Only the target goes; the link stays and now points at nothing. The writer must neither
    // succeed nor create the target anew through the link.
    std::filesystem::remove(dir / "dotfiles/blx.conf");
    EXPECT_NE(RememberWindow(file, true, 800, 600), "") << "a dangling link is refused";
    EXPECT_FALSE(std::filesystem::exists(dir / "dotfiles/blx.conf"));
}

// The settings file is read only when it is a regular file of at most 64 KB: anything else in its
// place gets one warning saying why, at once, and the run goes on with the defaults.
TEST_F(SettingsFixture, ASettingsFileThatIsNoRegularFileOrTooLargeGetsOneWarning)
{
    const auto file = dir / "home/.config/blx/blx.conf";
    struct Case
    {
        const char* kind; // for MakeNotRegular, or "large"
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", "not a regular file"},
        {"dir", "not a regular file"},
        {"zero", "not a regular file"},
        {"large", "larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        // Clears the whole folder, because the kinds leave different things under the same name, a
        // folder among them.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        // The text is 12 bytes over the limit, 65536 + 12 = 65548, and its first line is a valid
        // setting. If the file were cut at the limit and not refused, volume would be 20 and not
        // the default 70.
        if (std::string(c.kind) == "large")
            Write(file, "volume = 20\n" + std::string(SettingsFileLimit, '#'));
        else
            ASSERT_TRUE(test::MakeNotRegular(file, c.kind));
        std::vector<std::string> warnings;
        const RunOptions run = LoadRunOptions({}, warnings);
        EXPECT_EQ(run.host.volume, 70) << c.kind;
        EXPECT_EQ(warnings, std::vector<std::string>{file.string() + ": " + c.reason +
                                                     ": the settings file is not read"})
            << c.kind;
    }
}

// Without a usable home (HOME unset or relative) nothing is read from or written to the current
// folder, and a screenshot is refused with one line.
TEST_F(SettingsFixture, WithoutAUsableHomeNoSettingsAndNoScreenshotFolder)
{
    // Kept so that the process can leave the test folder again before TearDown deletes it.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Bait for a relative home: an empty HOME or "." would lead from the current folder to this
    // file, and "home" to the next one. The differing volumes, 20 and 30, tell which was read; 70
    // means neither.
    Write(dir / ".config/blx/blx.conf", "volume = 20\n");
    Write(dir / "home/.config/blx/blx.conf", "volume = 30\n");
    // Cleared because the fixture leaves it alone, and a pictures folder set on the machine could
    // give an answer without any home.
    unsetenv("XDG_PICTURES_DIR");
    // The cast gives all four entries one type; a bare nullptr beside string literals would leave
    // the list's type undeducible.
    for (const char* home : {static_cast<const char*>(nullptr), "", ".", "home"}) {
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        const std::string what = home ? std::string("HOME=") + home : "HOME unset";
        EXPECT_EQ(UserHome(), std::nullopt) << what;
        EXPECT_EQ(DefaultSettingsFile(), std::nullopt) << what;
        std::vector<std::string> warnings;
        const RunOptions run = LoadRunOptions({}, warnings);
        EXPECT_EQ(run.host.volume, 70) << what;
        EXPECT_EQ(run.window.file, std::nullopt) << what << ": nothing to write at the close";
        EXPECT_TRUE(warnings.empty()) << what;
        // Returning normally is the failure here. ADD_FAILURE records it without throwing, so the
        // handler below sees only what ScreenshotFolder throws.
        try {
            ScreenshotFolder();
            ADD_FAILURE() << what << ": a screenshot folder without a home";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "no home folder (HOME is unset or not absolute), so no screenshot folder");
        }
    }
    std::filesystem::current_path(cwd);
    // Where a screenshot folder would have appeared had an empty HOME or "." been taken as
    // relative to the current folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "Pictures"));
}

// user-dirs.dirs is read as a small settings file: a FIFO or a device in its place is passed over at
// once (it froze the game at F12 once), and the pictures go to ~/Pictures/blx.
TEST_F(SettingsFixture, AUserDirsFileThatIsNoRegularFileIsPassedOver)
{
    unsetenv("XDG_PICTURES_DIR");
    const auto file = dir / "home/.config/user-dirs.dirs";
    for (const char* kind : {"fifo", "zero", "dir"}) {
        // remove_all and not remove, as one of the kinds is a folder; it also accepts a name that
        // does not exist, as on the first turn.
        std::filesystem::remove_all(file);
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(test::MakeNotRegular(file, kind));
        EXPECT_EQ(ScreenshotFolder(), dir / "home/Pictures/blx") << kind;
    }
    std::filesystem::remove_all(file);
    // The control for the loop above: a regular file in the same place is read, $HOME in it is
    // replaced, and blx is added below the folder it names.
    Write(file, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(ScreenshotFolder(), dir / "home/Bilder/blx");
}

// A script or recording is never read whole for its header: a 3 GB one (sparse) gives its header at
// once, and reading it as a script is refused by its size before any byte is read.
TEST_F(SettingsFixture, AHugeRecordingsHeaderIsReadFromItsTopOnly)
{
    const auto file = dir / "huge.txt";
    Write(file, "# blx-options: --cpu 286\nwait 1\n");
    // Grows the file to 3 x 2^30 = 3221225472 bytes. The added part reads as zeros and takes up
    // next to no disk space where the file system supports sparse files.
    std::filesystem::resize_file(file, 3ull << 30);
    for (const char* option : {"--script", "--replay"}) {
        std::vector<std::string> warnings;
        // The 286 can only come from the header, as no --cpu is given: the options recorded in a
        // script or a replay reach the run's options.
        const RunOptions run = LoadRunOptions({option, file.string()}, warnings);
        EXPECT_EQ(run.host.cpuClass, 286) << option;
    }
    try {
        LoadScript(file);
        ADD_FAILURE() << "a 3 GB script was read";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot read the script: larger than 16777216 bytes");
    }
}

// Hostile values in each setting come back in one line each, their control bytes escaped and a long
// value cut.
TEST_F(SettingsFixture, HostileValuesInEverySettingStayOnOneLine)
{
    // Only the first 11 characters are used below: they end with the carriage return and leave out
    // the line feed, which would split a setting into two lines and upset the count of warnings.
    const std::string hostile = "\x1b]0;owned\x07\r\n" + std::string(5000, 'v');
    std::string text;
    for (const char* key :
         {"scale", "fullscreen", "scaling", "renderer", "vsync", "volume", "pause-on-focus-loss", "dead-zone",
          "mute-key", "paddle-button-key", "screenshot-key", "pause-key", "remember-window", "window-size"})
        text += std::string(key) + " = " + hostile.substr(0, 11) + std::string(5000, 'v') + "\n";
    // Here the key itself is hostile, and the line after it has no equals sign at all. With the 14
    // settings above, that makes the 16 warnings expected.
    text += hostile.substr(0, 11) + std::string(5000, 'k') + " = on\n";
    text += std::string(5000, 'w') + "\x1b\n";
    HostOptions o;
    WindowMemory w;
    std::vector<std::string> warnings;
    // The file's name holds an escape byte as well, since it is repeated at the front of each
    // warning.
    ApplySettings(text, "blx\x1b.conf", o, w, warnings);
    ASSERT_EQ(warnings.size(), 16u);
    for (const auto& warning : warnings) {
        // Checked on the finished line as the player would see it, program name included. The
        // name's escape byte has to appear there as the four visible characters \x1b.
        const std::string line = PlayerLine("blxmain", warning);
        EXPECT_EQ(line.find_first_of("\x1b\x07\r\n"), std::string::npos) << line;
        // Twice the limit leaves room for the words around a shortened value, while a value of
        // 5000 characters passed on whole would break it.
        EXPECT_LT(line.size(), 2 * ShownValueLimit) << line;
        EXPECT_NE(line.find("..."), std::string::npos) << line;
        EXPECT_EQ(line.find("blxmain: blx\\x1b.conf line "), 0u) << line;
    }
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
    // A letter alone or with Shift would type text and is refused, while named keys such as F12
    // need no modifier. "none" is a valid binding with the key SDLK_UNKNOWN, which differs from
    // the empty result of a name that cannot be parsed.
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
    // KMOD_ALT covers the bits of both Alt keys, while a key event carries the bit of the one held
    // down. Matching must therefore accept either side and not compare the modifiers for equality.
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
    // Rounded to hundredths before it is stored, 12.256 to 12.26, because the header writes no
    // more digits. That is why the time read back can equal this one exactly.
    config.startSeconds = RecordableTimeOfDay(16 * 3600 + 3 * 60 + 12.256);
    const std::string header = RecordingHeader(config);
    EXPECT_EQ(header, "# blx-options: --time 16:03:12.26 --cpu 386 --svga none --vram 512 --mouse 2\n");
    // The full round trip: the header is found below another comment line, split into options and
    // parsed like a command line.
    const HostOptions o = ParseHostOptions(RecordedOptions("# a comment\n" + header + "key a\n"));
    ASSERT_TRUE(o.startSeconds);
    EXPECT_EQ(*o.startSeconds, config.startSeconds) << "to the bit";
    EXPECT_EQ(o.cpuClass, 386);
    EXPECT_EQ(o.svga, "none");
    EXPECT_EQ(o.videoKb, 512);
    EXPECT_EQ(o.mouseButtons, 2);
    // Only the machine and the time come from a header.
    EXPECT_EQ(RecordedOptions("# blx-options: --record x --cpu 86 --data /\n"),
              (std::vector<std::string>{"--cpu", "86"}));
    // The header is the comment lines at the top: a line like it further down is input's business.
    EXPECT_EQ(RecordedOptions("wait 3\n" + header), std::vector<std::string>{});
    // Rounding to hundredths gives 86400.00, a whole day, which is no time of day and so becomes
    // 0.
    EXPECT_EQ(RecordableTimeOfDay(86399.999), 0.0) << "midnight comes round";
}

} // namespace
} // namespace blx
