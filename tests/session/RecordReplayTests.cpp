// A session played in the window (synthetic events on SDL's window-less driver) is recorded, then
// replayed headless: the game's state at the end is the same, byte for byte.
#include "Harness.h"
#include "SdlEvents.h"
#include "flow/Flow.h"
#include "programs/HostMain.h"
#include "session/Folders.h"
#include "session/Recorder.h"
#include "state/StateDump.h"
#include "window/SdlHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace blx {
namespace {

using namespace test;

// The window host with a player's events pushed at given frames, and the state taken at some.
struct ScriptedWindow : HostLink
{
    SdlHost& window;
    const Game* game = nullptr;
    std::map<uint64_t, std::function<void()>> events;
    std::map<uint64_t, std::string> states;
    uint64_t end = 0;

    explicit ScriptedWindow(SdlHost& w) : window(w) {}
    void Retrace(Pc& pc) override
    {
        const uint64_t frame = pc.FrameCount();
        if (states.contains(frame) && game)
            states[frame] = DumpState(*game);
        if (frame >= end)
            throw PowerOff{0}; // the window closed
        if (const auto it = events.find(frame); it != events.end())
            it->second();
        window.Retrace(pc);
    }
    void Idle(Pc& pc, uint64_t until) override { window.Idle(pc, until); }
    void ToneStarted(Pc& pc, const Tone& t) override { window.ToneStarted(pc, t); }
    bool ChildRunning(Pc& pc) override { return window.ChildRunning(pc); }
    std::vector<std::string> ChildEnvironment() override
    {
        return {"BLX_HEADLESS=1"};
    } // the intro ends at once
};

int Number(const std::string& json, const std::string& name)
{
    const size_t at = json.find("\n  \"" + name + "\": ");
    return at == std::string::npos ? -9999 : std::atoi(json.c_str() + at + name.size() + 7);
}

// A window position over picture pixel (x, y) in the 960 x 720 window.
std::pair<int, int> Over(int x, int y)
{
    return {x * 3 + 1, (y * 720 + 199) / 200};
}

// A fresh folder with a data set in data/, the window on SDL's window-less driver, and the folder as
// the player's home.
std::filesystem::path WindowFolder()
{
    const auto dir = FreshFolder();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("HOME", dir.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    const std::string builder = std::string(BLX_BUILD_DIR) + "/blxdata";
    EXPECT_EQ(std::system(("'" + builder + "' '" + (dir / "data").string() + "' >/dev/null").c_str()), 0);
    return dir;
}

// A move of the pointer over picture pixel (x, y), as an event of ScriptedWindow.
std::function<void()> MoveOver(int x, int y)
{
    return [x, y] {
        const auto [wx, wy] = Over(x, y);
        Motion(wx, wy);
    };
}

// Plays the game in the window with the events pushed at their frames, recording the session to
// `session`, until frame `end`, when the window closes and the recording ends; gives the game's states
// at the frames `at`.
std::map<uint64_t, std::string> RecordInWindow(const MachineConfig& config,
                                               const std::filesystem::path& session,
                                               std::map<uint64_t, std::function<void()>> events,
                                               std::initializer_list<uint64_t> at, uint64_t end)
{
    Pc pc(config);
    PlayerOptions player;
    player.record = session;
    player.paced = false;
    SdlHost window(SdlHost::Settings{3, false}, player);
    ScriptedWindow link(window);
    link.events = std::move(events);
    for (const uint64_t f : at)
        link.states[f];
    link.end = end;
    pc.Attach(&link);
    window.Start(pc);
    Game game(pc);
    link.game = &game;
    EXPECT_THROW(RunGame(game), PowerOff);
    return link.states;
}

TEST(RecordReplay, AWindowSessionReplayedHeadlessEndsInTheSameState)
{
    const auto dir = WindowFolder();
    const auto session = dir / "session.txt";

    MachineConfig config;
    config.dataDir = dir / "data";
    config.programDirs = {BLX_BUILD_DIR};
    config.startSeconds = RecordableTimeOfDay(15 * 3600 + 47 * 60 + 3.4567);
    auto states = RecordInWindow(
        config, session,
        {
            {2, [] { KeyDown(SDLK_RETURN); }}, // past the probe screen
            {152, MoveOver(150, 140)},         // the title's play button
            {154, [] { Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); }},
            {156, [] { Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); }},
            {276, MoveOver(100, 150)},
            {278, [] { PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A); }}, // launch
            {280, [] { PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A); }},
            {300, [] { KeyDown(SDLK_LEFT); }}, // the paddle by the keyboard
            {320, [] { KeyUp(SDLK_LEFT); }},
            {330, [] { PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000); }},
            {345, [] { PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0); }},
            {420, [] { Text("x"); }}, // the balls given up: a life lost
            {500, [] { PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START); }}, // options
            {502, [] { PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START); }},
            {700, MoveOver(200, 150)},
            {760, [] { KeyDown(SDLK_LCTRL, KMOD_LCTRL); }}, // the options screen's ball goes up
            {762, [] { KeyUp(SDLK_LCTRL); }},
            {900, [] { Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT); }}, // and back to play
            {902, [] { Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT); }},
        },
        {419, 430, 650, 1100}, 1100);

    // What the window run went through.
    EXPECT_GE(Number(states[419], "Score"), 3) << "bricks broken";
    EXPECT_EQ(Number(states[430], "Lives"), Number(states[419], "Lives") - 1) << "a life lost";
    EXPECT_NE(Number(states[650], "CircleY"), 0) << "the options screen";
    EXPECT_EQ(Number(states[1100], "Lives"), Number(states[430], "Lives"));

    const std::string recorded = ReadAll(session);
    EXPECT_TRUE(recorded.starts_with("# A session recorded in the window"));
    EXPECT_NE(
        recorded.find("\n# blx-options: --time 15:47:03.46 --cpu 486 --svga vesa --vram 2048 --mouse 3\n"),
        std::string::npos);
    std::ofstream(session, std::ios::app) << "state " << (dir / "replayed.json").string() << "\n";

    ProgramEntry entry;
    entry.name = "blxmain";
    entry.run = [](ProgramRun& run) {
        auto game = std::make_unique<Game>(run.pc);
        run.stateDump = [&game] { return DumpState(*game); };
        RunGame(*game);
    };
    std::ostringstream out, err;
    const int code =
        RunHosted({"--script", session.string(), "--data", (dir / "data").string()}, entry, out, err);
    EXPECT_EQ(code, 3) << err.str();
    const std::string replayed = ReadAll(dir / "replayed.json");
    ASSERT_FALSE(replayed.empty());
    EXPECT_TRUE(replayed == states[1100]) << "the replay went elsewhere";
    if (replayed != states[1100]) {
        std::ofstream(dir / "../blx-window-state.json") << states[1100];
        std::ofstream(dir / "../blx-replayed-state.json") << replayed;
        std::ofstream(dir / "../blx-session.txt") << recorded;
    }
    std::filesystem::remove_all(dir);
}

// A session recorded in the window at a time of day other than the headless noon is played back with
// --replay (in the window) and with --script: both take the machine and the time from the header, and
// all three end in the same state. A recording of another level set is refused with one line.
TEST(RecordReplay, AReplayInTheWindowAndAScriptRunEndWhereTheRecordingDid)
{
    const auto dir = WindowFolder();
    const auto session = dir / "session.txt";
    constexpr uint64_t End = 330;
    MachineConfig config;
    config.dataDir = dir / "data";
    config.programDirs = {BLX_BUILD_DIR};
    config.cpuClass = 386;
    config.startSeconds = RecordableTimeOfDay(9 * 3600 + 12 * 60 + 33.21);
    const std::string recordedEnd =
        RecordInWindow(config, session,
                       {
                           {2, [] { KeyDown(SDLK_RETURN); }},
                           {152, MoveOver(150, 140)},
                           {154, [] { Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); }},
                           {156, [] { Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); }},
                           {276, MoveOver(60, 150)},
                           {278, [] { Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); }}, // launch
                           {280, [] { Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); }},
                       },
                       {End}, End)[End];
    ASSERT_FALSE(recordedEnd.empty());
    const std::string recorded = ReadAll(session);
    ASSERT_NE(recorded.find("\n# blx-levels: " + DataSetId(dir / "data") + "\n"), std::string::npos)
        << recorded;

    ProgramEntry entry;
    entry.name = "blxmain";
    entry.saves = true;
    entry.run = [](ProgramRun& run) {
        auto game = std::make_shared<Game>(run.pc);
        run.stateDump = [game] { return DumpState(*game); };
        RunGame(*game);
    };
    const auto withState = [&](const std::string& name) {
        const auto file = dir / (name + ".txt");
        std::ofstream(file) << recorded << "state " << (dir / (name + ".json")).string() << "\n";
        return file.string();
    };
    std::ostringstream out, err;
    EXPECT_EQ(
        RunHosted({"--script", withState("script"), "--data", (dir / "data").string()}, entry, out, err), 3)
        << err.str();
    EXPECT_TRUE(ReadAll(dir / "script.json") == recordedEnd) << "--script went elsewhere";

    // The window replays at the game's own speed; once its state is written, the window is closed.
    std::atomic<bool> done = false;
    std::thread closer([&] {
        for (int i = 0; i < 3000 && !done; ++i) {
            std::error_code ec;
            if (std::filesystem::file_size(dir / "replay.json", ec) > 0 && !ec) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const int code =
        RunHosted({"--replay", withState("replay"), "--data", (dir / "data").string(), "--scale", "1"}, entry,
                  out, err);
    done = true;
    closer.join();
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_TRUE(ReadAll(dir / "replay.json") == recordedEnd) << "--replay went elsewhere";

    // Another level set: one line, and nothing runs.
    std::string other = recorded;
    other.replace(other.find("# blx-levels: ") + 14, 12, "0123456789ab");
    std::ofstream(dir / "other.txt") << other;
    std::ostringstream refusedErr;
    EXPECT_EQ(RunHosted({"--script", (dir / "other.txt").string(), "--data", (dir / "data").string()}, entry,
                        out, refusedErr),
              exitcode::BadInput);
    EXPECT_EQ(refusedErr.str(), "blxmain: " + (dir / "other.txt").string() +
                                    ": recorded on another level set (0123456789ab; the data folder's is " +
                                    DataSetId(dir / "data") + "), so it would not replay\n");
    std::filesystem::remove_all(dir);
}

TEST(Recorder, EachFrameIsWholeLinesSoACutRecordingIsAScript)
{
    const auto dir = FreshFolder();
    const auto file = dir / "cut.txt";
    MachineConfig config;
    config.startSeconds = 3723.5;
    {
        Recorder recorder(file, config, 0);
        recorder.Input(3, Point{10, 20}, 0, {});
        recorder.Input(3, std::nullopt, 1, {CharacterKey('a'), CharacterKey(' '), KeyStroke{0, 0x48}});
        recorder.Input(4, std::nullopt, 1, {}); // nothing new
        recorder.Input(9, Point{11, 20}, 0, {CharacterKey(13)});
        // The window killed here: what is on disk is the script so far.
        const std::string cut = ReadAll(file);
        EXPECT_EQ(cut, "# A session recorded in the window: blxmain --script FILE replays it headless.\n"
                       "# blx-options: --time 01:02:03.50 --cpu 486 --svga vesa --vram 2048 --mouse 3\n"
                       "# blx-levels: " +
                           DataSetId(config.dataDir) +
                           "\n"
                           "wait 3\nmouse 10 20\nbuttons 1\nkey a\nkey Space\nkey Up\nwait 6\nmouse 11 20 0\n"
                           "key Enter\n");
        const auto script = ParseScript(cut);
        ASSERT_EQ(script.size(), 9u);
        EXPECT_EQ(script[3].keys, std::vector<KeyStroke>{CharacterKey('a')});
        EXPECT_EQ(script[4].keys, std::vector<KeyStroke>{CharacterKey(' ')});
        recorder.Finish(30);
    }
    EXPECT_TRUE(ReadAll(file).ends_with("key Enter\nwait 21\n"));
    EXPECT_THROW(Recorder(dir / "no" / "such" / "folder.txt", config, 0), std::runtime_error);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace blx
