// A small machine for tests: a PC on a fresh temporary data folder, a game object on it, and a host
// that lets time pass at once, runs an optional hook at every retrace and stops a run that hangs.
#pragma once
#include "pc/Pc.h"
#include "state/Game.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace blx::test {

struct TestHost : HostLink
{
    // Called at the start of every retrace with the number of frames since power-on.
    std::function<void(Pc&, uint64_t)> onRetrace;
    uint64_t frameLimit = 200'000; // about 48 minutes of play: a run past it is taken as hung

    void Retrace(Pc& pc) override
    {
        if (pc.FrameCount() > frameLimit)
            throw PowerOff{3};
        if (onRetrace)
            onRetrace(pc, pc.FrameCount());
    }
    void Idle(Pc& pc, uint64_t until) override { pc.AdvanceTo(until); }
    bool ChildRunning(Pc&) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return true;
    }
};

inline std::filesystem::path FreshFolder()
{
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("blxtest-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole of a file, as text.
inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline MachineConfig WithData(MachineConfig config, const std::filesystem::path& dir)
{
    config.dataDir = dir;
    return config;
}

struct TestMachine
{
    explicit TestMachine(MachineConfig config = {})
        : dir(FreshFolder()), pc(WithData(std::move(config), dir)), game(std::make_unique<Game>(pc))
    {
        pc.Attach(&host);
    }
    ~TestMachine()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    Game& g() { return *game; }

    std::filesystem::path dir;
    TestHost host;
    Pc pc;
    std::unique_ptr<Game> game;
};

} // namespace blx::test
