// The command interpreter: runs a program by name and waits for it. Programs are found only in the
// folder of the running program and the installed helper folder, never on the PATH, in the current
// folder or in the data directory, so a data set or a stray file cannot bring code that runs; the
// program is started by its absolute path, in a process group of its own, with the data directory as
// its current directory and the host's variables in place of inherited ones.
#include "pc/Pc.h"

#include "pc/Fatal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace blx {
namespace {

std::vector<std::string> SplitWords(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// True when `dir` is `folder` or lies inside it.
bool Within(const std::filesystem::path& dir, const std::filesystem::path& folder)
{
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), dir.begin(), dir.end());
    return end == folder.end();
}

// The program of that name in the program folders (the running program's own and the installed
// helper folder), which must be absolute. Neither the PATH nor the current folder is searched, and a
// program folder at or inside the data folder or the save folder is skipped, so a data set cannot
// bring code that runs.
std::filesystem::path FindProgram(const std::string& name, const MachineConfig& config)
{
    if (!Dos::IsPlainName(name))
        return {};
    std::error_code ec;
    std::vector<std::filesystem::path> never = {std::filesystem::weakly_canonical(config.dataDir, ec)};
    if (config.saveDir)
        never.push_back(std::filesystem::weakly_canonical(*config.saveDir, ec));
    for (const auto& dir : config.programDirs) {
        if (!dir.is_absolute())
            continue;
        const auto canonical = std::filesystem::weakly_canonical(dir, ec);
        if (ec ||
            std::any_of(never.begin(), never.end(), [&](const auto& n) { return Within(canonical, n); }))
            continue;
        const auto candidate = canonical / name;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The environment a started program gets: ours, with each variable the host passes in place of an
// inherited one of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& passed)
{
    const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::none_of(passed.begin(), passed.end(),
                         [&](const std::string& p) { return nameOf(p) == nameOf(*e); }))
            env.emplace_back(*e);
    env.insert(env.end(), passed.begin(), passed.end());
    return env;
}

// A started program has a process group of its own, so the terminal's Ctrl-C (or a hang-up, or a
// kill of the game) reaches only us: while it runs, such a signal is noted here, the program's group
// is ended, and the signal then takes its usual course.
volatile std::sig_atomic_t stopSignal = 0;

void NoteStopSignal(int number)
{
    stopSignal = number;
}

class StopSignalsNoted
{
public:
    StopSignalsNoted()
    {
        struct sigaction noting = {};
        noting.sa_handler = NoteStopSignal;
        sigemptyset(&noting.sa_mask);
        for (size_t i = 0; i < Signals.size(); ++i)
            sigaction(Signals[i], &noting, &saved_[i]);
    }
    ~StopSignalsNoted()
    {
        for (size_t i = 0; i < Signals.size(); ++i)
            sigaction(Signals[i], &saved_[i], nullptr);
        if (const int number = stopSignal) {
            stopSignal = 0;
            raise(number);
        }
    }
    StopSignalsNoted(const StopSignalsNoted&) = delete;
    StopSignalsNoted& operator=(const StopSignalsNoted&) = delete;

private:
    static constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> saved_{};
};

// Ends the program's whole group and collects the program.
void EndGroup(pid_t pid, int& status)
{
    kill(-pid, SIGTERM);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    kill(-pid, SIGKILL); // what is left of the group once the program itself has gone
}

} // namespace

int Pc::Shell(const std::string& commandLine)
{
    Charge(cost::File);
    const auto words = SplitWords(commandLine);
    if (words.empty())
        return 0;
    if (host_)
        if (const auto status = host_->RunProgram(*this, words))
            return *status;
    const auto program = FindProgram(words[0], config_);
    if (program.empty()) {
        Text().Write("Bad command or file name\r\n");
        return 1;
    }

    auto env = ChildEnvironment(host_ ? host_->ChildEnvironment() : std::vector<std::string>{});
    std::vector<char*> argv, envp;
    auto args = words;
    args[0] = program.string();
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const auto dir = std::filesystem::absolute(config_.dataDir).string();
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    // A process group of its own, so that switching off ends whatever the program started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    StopSignalsNoted noted;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Text().Write("Bad command or file name\r\n");
        return 1;
    }
    // The host keeps its window alive meanwhile; when it switches the PC off, the program goes too.
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, host_ ? WNOHANG : 0);
        if (done == pid)
            break;
        if (stopSignal) {
            EndGroup(pid, status);
            return 1;
        }
        if (done < 0 && errno != EINTR)
            return 1;
        if (done == 0 && !host_->ChildRunning(*this)) {
            EndGroup(pid, status);
            throw PowerOff{0};
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace blx
