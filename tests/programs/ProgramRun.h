// A program of the build run headless from a script in a fresh folder holding a data set made by our
// own builder, and the members of its state dumps.
#pragma once
#include "Harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace blx::test {

// One top-level member of a state dump, as its JSON text ("3", "\"L001.LEV\"", "[0, 1, 0, 0]").
inline std::string Member(const std::string& json, const std::string& name)
{
    const std::string key = "\n  \"" + name + "\": ";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return "<no " + name + ">";
    const size_t from = at + key.size();
    const size_t end = json.find('\n', from);
    std::string value = json.substr(from, end - from);
    if (!value.empty() && value.back() == ',')
        value.pop_back();
    return value;
}

inline int Number(const std::string& json, const std::string& name)
{
    return std::atoi(Member(json, name).c_str());
}

struct ProgramRun
{
    std::filesystem::path dir = test::FreshFolder();
    int exitCode = -1;

    // Makes the data set with our own builder in dir/data.
    ProgramRun()
    {
        const std::string builder = std::string(BLX_BUILD_DIR) + "/blxdata";
        EXPECT_TRUE(std::filesystem::exists(builder)) << builder << " is not built";
        EXPECT_EQ(std::system(("'" + builder + "' '" + (dir / "data").string() + "' >/dev/null").c_str()), 0);
    }
    ~ProgramRun()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Runs blxmain on the script.
    void Play(const std::string& script) { Run("blxmain", script); }
    // Runs the program on the script in dir with the data set and `options` (already quoted):
    // standard output to out.txt, standard error to errors.txt.
    void Run(const std::string& name, const std::string& script, const std::string& options = "")
    {
        const std::filesystem::path program = std::filesystem::path(BLX_BUILD_DIR) / name;
        ASSERT_TRUE(std::filesystem::exists(program)) << name << " is not built";
        std::ofstream(dir / "session.txt") << script;
        const std::string command = "cd '" + dir.string() + "' && '" + program.string() +
                                    "' --script session.txt --data data " + options +
                                    " > out.txt 2> errors.txt";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string File(const std::string& name) const { return ReadAll(dir / name); }
};

// From the probe screen through the title's play button onto the board of level 1.
inline constexpr const char* IntoPlay = R"(wait 2
screen probe.txt
key Enter
wait 150
mouse 150 140
wait 2
buttons 1
wait 2
buttons 0
wait 120
state board.json
snap board.png
)";

// The ball launched from the paddle at 100.
inline constexpr const char* Launch = R"(mouse 100 150
wait 2
buttons 1
wait 2
buttons 0
)";

} // namespace blx::test
