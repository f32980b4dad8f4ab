// The command interpreter: programs from the program folders only, never from the PATH, the current
// folder or the data folder.
#include "Harness.h"

#include <csignal>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace blx {
namespace {

// The temporary stream closes at the end of its statement, so the script is complete on disk
// before it is made executable. A file still open for writing could not be started.
void WriteScript(const std::filesystem::path& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

// A file that is missing or can't be opened reads as an empty string, which the callers' checks
// then fail on.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a fresh folder as its one program folder. A test that needs other folders changes
// a copy of `config`, so `programs` still names the folder to remove at the end.
struct ShellFixture : ::testing::Test
{
    std::filesystem::path programs = test::FreshFolder();
    MachineConfig config;
    ShellFixture() { config.programDirs = {programs}; }
    ~ShellFixture() override { std::filesystem::remove_all(programs); }
};

TEST_F(ShellFixture, MissingProgramIsReportedAndThePcGoesOn)
{
    test::TestMachine m(config);
    EXPECT_EQ(m.pc.Shell("nosuchprogram intro.scr"), 1);
    EXPECT_EQ(m.pc.Text().ToUtf8(), "Bad command or file name\n");
    m.pc.Text().Write("still here");
    EXPECT_NE(m.pc.Text().ToUtf8().find("still here"), std::string::npos);
}

TEST_F(ShellFixture, RunsFromTheProgramFolderInTheDataFolderWithTheHostsEnvironment)
{
    struct EnvHost : test::TestHost
    {
        std::vector<std::string> ChildEnvironment() override { return {"BLX_HEADLESS=1", "BLX_WINDOW_ID=7"}; }
    };
    // What the host passes replaces what the game inherited: an inherited BLX_HEADLESS=0 would have
    // opened the intro's window in a headless run.
    setenv("BLX_HEADLESS", "0", 1);
    setenv("BLX_WINDOW_ID", "99", 1);
    // The relative `seen.txt` shows which folder the program runs in, as the test looks for it in
    // the data folder. The second line counts the BLX_ entries: 2 when each name comes once, more
    // if an inherited one were passed beside the host's.
    WriteScript(
        programs / "aaplay",
        "echo \"$1 $BLX_HEADLESS $BLX_WINDOW_ID\" > seen.txt\nenv | grep -c '^BLX_' >> seen.txt\nexit 7");
    test::TestMachine m(config);
    EnvHost host;
    m.pc.Attach(&host);
    const int status = m.pc.Shell("aaplay intro.scr");
    unsetenv("BLX_HEADLESS");
    unsetenv("BLX_WINDOW_ID");
    EXPECT_EQ(status, 7);
    EXPECT_EQ(ReadText(m.dir / "seen.txt"), "intro.scr 1 7\n2\n") << "each variable once, the host's";
}

TEST_F(ShellFixture, NeverRunsAProgramFromTheDataFolder)
{
    test::TestMachine m(config);
    // Status 1 is also what a missing program gives, so the file this script would leave behind is
    // the sign that it ran.
    WriteScript(m.dir / "aaplay", "touch ran.txt");
    EXPECT_EQ(m.pc.Shell("aaplay intro.scr"), 1);
    EXPECT_FALSE(std::filesystem::exists(m.dir / "ran.txt"));
    EXPECT_EQ(m.pc.Shell("./aaplay"), 1) << "a path is no program name";
    EXPECT_FALSE(std::filesystem::exists(m.dir / "ran.txt"));
}

TEST_F(ShellFixture, OnlyTheProgramFoldersAreSearchedNeverThePathOrTheCurrentFolder)
{
    const auto elsewhere = test::FreshFolder();
    std::filesystem::create_directories(elsewhere / "bin");
    MachineConfig withData = config;
    withData.dataDir = elsewhere / "data";
    std::filesystem::create_directories(withData.dataDir / "tools");
    // The decoys write to one absolute path, so a run of any of them shows up whatever folder it
    // was started in.
    for (const auto& dir : {elsewhere, elsewhere / "bin", withData.dataDir / "tools"})
        WriteScript(dir / "aaplay", "echo ran > \"" + (elsewhere / "ran.txt").string() + "\"");
    // For a script started through its `#!` line, `$0` is the path it was started by.
    WriteScript(programs / "blxprog", "echo \"$0\" > seen.txt");
    // Copied into a string, since the `setenv` calls below may invalidate the pointer `getenv`
    // gives.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const auto cwd = std::filesystem::current_path();
    // From here the relative entries lead to decoys: "." and an empty entry to `elsewhere`, "bin"
    // to `elsewhere/bin`.
    std::filesystem::current_path(elsewhere);
    struct Case
    {
        const char* why;
        std::string path;
        std::vector<std::filesystem::path> programDirs;
    };
    // The first three cases keep the good program folder and vary the PATH; the last two keep the
    // PATH and vary the program folders.
    const std::vector<Case> cases = {
        {"a relative PATH entry", ".:bin::./bin", config.programDirs},
        {"an absolute PATH entry", (elsewhere / "bin").string(), config.programDirs},
        {"a PATH entry inside the data folder", (withData.dataDir / "tools").string(), config.programDirs},
        {"a program folder inside the data folder", path, {withData.dataDir / "tools"}},
        {"a relative program folder (no program folder known)", path, {"", ".", "bin"}},
    };
    for (const auto& c : cases) {
        setenv("PATH", c.path.c_str(), 1);
        MachineConfig here = withData;
        here.programDirs = c.programDirs;
        Pc pc(here);
        EXPECT_EQ(pc.Shell("aaplay intro.scr"), 1) << c.why;
    }
    setenv("PATH", path.c_str(), 1);
    // The counterpart to the refusals: with the same data folder and the good program folder, a
    // program is found and runs.
    Pc pc(withData);
    EXPECT_EQ(pc.Shell("blxprog"), 0);
    // The current folder belongs to the whole process, so it is put back before `elsewhere` is
    // removed.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(ReadText(withData.dataDir / "seen.txt"), (programs / "blxprog").string() + "\n")
        << "started by its absolute path";
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "ran.txt"));
    std::filesystem::remove_all(elsewhere);
}

// True when the process whose id (a line of text) is given has ended within two seconds: gone, or a
// zombie waiting for init to collect it.
bool EndsSoon(const std::string& pidLine)
{
    const auto gone = [&] {
        // Opened anew on each call, as the state changes. Once the process is gone the open fails
        // and `line` stays empty.
        std::ifstream stat("/proc/" + pidLine.substr(0, pidLine.find('\n')) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name stands in parentheses and may itself hold spaces or a ")", so the last
        // one is sought. In "123 (sleep) Z 1" the state letter is two places after it.
        const auto close = line.rfind(')');
        return line.empty() || (close != std::string::npos && line.substr(close + 2, 1) == "Z");
    };
    // 200 waits of 10 ms make the two seconds.
    for (int i = 0; i < 200 && !gone(); ++i)
        usleep(10'000);
    return gone();
}

TEST_F(ShellFixture, SwitchingOffWhileAProgramRunsEndsItAndWhatItStarted)
{
    struct OffHost : test::TestHost
    {
        std::filesystem::path started; // the program writes its child's id here
        int calls = 0;
        // The PC goes off once the program has started its own child (or after five seconds).
        bool ChildRunning(Pc&) override
        {
            usleep(10'000);
            std::error_code ec;
            // The shell creates the file before `echo` fills it, so its size is checked too;
            // otherwise the id could be read as empty.
            const bool written =
                std::filesystem::exists(started, ec) && std::filesystem::file_size(started, ec) > 0;
            return !written && ++calls < 500;
        }
    };
    // `wait` keeps the script alive beside its child. The child's 20 seconds outlast the limits
    // below, so it can't pass by ending on its own.
    WriteScript(programs / "slow", "sleep 20 &\necho $! > sleep.pid\nwait");
    test::TestMachine m(config);
    OffHost host;
    host.started = m.dir / "sleep.pid";
    m.pc.Attach(&host);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(m.pc.Shell("slow"), PowerOff);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const std::string pid = ReadText(m.dir / "sleep.pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(EndsSoon(pid)) << "the program's own child still runs";
}

// The type a signal handler may portably write to.
volatile std::sig_atomic_t interrupted = 0;

TEST_F(ShellFixture, CtrlCWhileAProgramRunsEndsItsGroupAndThenReachesUs)
{
    // The terminal's Ctrl-C reaches only our process group, not the program's.
    struct InterruptHost : test::TestHost
    {
        std::filesystem::path started;
        int calls = 0;
        bool ChildRunning(Pc&) override
        {
            usleep(10'000);
            std::error_code ec;
            // A negative `calls` marks the signal as sent, so it is raised once however often the
            // host is asked again.
            if (std::filesystem::exists(started, ec) && std::filesystem::file_size(started, ec) > 0 &&
                calls >= 0) {
                calls = -1;
                kill(getpid(), SIGINT);
            }
            // After the signal the answer stays true, so it is not the host that ends the program.
            // If no id appears, the 500th call gives false, after about five seconds.
            return calls < 0 || ++calls < 500;
        }
    };
    struct sigaction ours = {}, saved = {};
    ours.sa_handler = [](int) { interrupted = 1; };
    sigemptyset(&ours.sa_mask);
    // Installed before `Shell` runs, so this is the handler the signal has to reach in the end.
    sigaction(SIGINT, &ours, &saved);
    WriteScript(programs / "slow", "sleep 20 &\necho $! > sleep.pid\nwait");
    test::TestMachine m(config);
    InterruptHost host;
    host.started = m.dir / "sleep.pid";
    m.pc.Attach(&host);
    // An interrupted program gives status 1 and the PC stays on, unlike the switch-off, which
    // throws.
    EXPECT_EQ(m.pc.Shell("slow"), 1);
    sigaction(SIGINT, &saved, nullptr);
    EXPECT_EQ(interrupted, 1) << "the signal goes on to the handler that was there before";
    const std::string pid = ReadText(m.dir / "sleep.pid");
    ASSERT_FALSE(pid.empty());
    EXPECT_TRUE(EndsSoon(pid)) << "the program's own child still runs";
}

} // namespace
} // namespace blx
