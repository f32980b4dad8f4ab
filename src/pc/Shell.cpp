// The command interpreter: runs a program by name and waits for it. Programs are found in the folder
// of the running program and in the absolute folders of the PATH, never in the data directory, so a
// data set cannot bring code that runs; the program is started by its absolute path, in a process
// group of its own, with the data directory as its current directory.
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

// The program of that name: in the program folders, then in the absolute folders of the PATH. A
// relative PATH entry ("." or an empty one among them) is ignored, as a careful shell does, and
// neither the data folder nor the save folder is ever searched.
std::filesystem::path FindProgram(const std::string& name, const MachineConfig& config)
{
    if (!Dos::IsPlainName(name))
        return {};
    std::error_code ec;
    std::vector<std::filesystem::path> dirs;
    for (const auto& dir : config.programDirs)
        dirs.push_back(std::filesystem::absolute(dir, ec));
    if (const char* path = std::getenv("PATH")) {
        std::istringstream in(path);
        for (std::string dir; std::getline(in, dir, ':');)
            if (std::filesystem::path(dir).is_absolute())
                dirs.emplace_back(dir);
    }
    std::vector<std::filesystem::path> never = {std::filesystem::weakly_canonical(config.dataDir, ec)};
    if (config.saveDir)
        never.push_back(std::filesystem::weakly_canonical(*config.saveDir, ec));
    for (const auto& dir : dirs) {
        const auto canonical = std::filesystem::weakly_canonical(dir, ec);
        if (ec || std::find(never.begin(), never.end(), canonical) != never.end())
            continue;
        const auto candidate = canonical / name;
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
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
    Spend(cost::File);
    Activity();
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

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    if (host_)
        for (auto& extra : host_->ChildEnvironment())
            env.push_back(std::move(extra));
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
