// The command interpreter: programs from the program folder or the PATH, never from the data folder.
#include "Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace blx {
namespace {

void WriteScript(const std::filesystem::path& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
        std::vector<std::string> ChildEnvironment() override { return {"BLX_HEADLESS=1"}; }
    };
    WriteScript(programs / "aaplay", "echo \"$1 $BLX_HEADLESS\" > seen.txt\nexit 7");
    test::TestMachine m(config);
    EnvHost host;
    m.pc.Attach(&host);
    EXPECT_EQ(m.pc.Shell("aaplay intro.scr"), 7);
    EXPECT_EQ(ReadText(m.dir / "seen.txt"), "intro.scr 1\n");
}

TEST_F(ShellFixture, NeverRunsAProgramFromTheDataFolder)
{
    test::TestMachine m(config);
    WriteScript(m.dir / "aaplay", "touch ran.txt");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (m.dir.string() + ":" + path).c_str(), 1); // even when the PATH names it
    const int status = m.pc.Shell("aaplay intro.scr");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(std::filesystem::exists(m.dir / "ran.txt"));
    EXPECT_EQ(m.pc.Shell("./aaplay"), 1) << "a path is no program name";
    EXPECT_FALSE(std::filesystem::exists(m.dir / "ran.txt"));
}

TEST_F(ShellFixture, SwitchingOffWhileAProgramRunsEndsIt)
{
    struct OffHost : test::TestHost
    {
        bool ChildRunning(Pc&) override { return false; }
    };
    WriteScript(programs / "slow", "sleep 20");
    test::TestMachine m(config);
    OffHost host;
    m.pc.Attach(&host);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(m.pc.Shell("slow"), PowerOff);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
} // namespace blx
