// The linked blxmain run headless on chosen machines: the probe screen it prints, line for line.
#include "Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using blx::test::ReadAll;

struct ProgramResult
{
    int exitCode = -1;
    std::string out;    // what the program wrote to the terminal
    std::string screen; // the text screen as the script's `screen` command wrote it
};

// Runs blxmain headless with `options` on the built data set and the script lines given.
ProgramResult RunBlxmain(const std::string& options, const std::string& script = "")
{
    const std::filesystem::path program = std::filesystem::path(BLX_BUILD_DIR) / "blxmain";
    const std::filesystem::path dir = blx::test::FreshFolder();
    std::ofstream(dir / "run.script") << script << "screen " << (dir / "screen.txt").string() << "\n";
    const std::filesystem::path data = std::filesystem::path(BLX_BUILD_DIR) / "data";
    const std::string command = "'" + program.string() + "' --headless --data '" + data.string() +
                                "' --script '" + (dir / "run.script").string() + "' " + options + " >'" +
                                (dir / "out.txt").string() + "' 2>/dev/null";
    ProgramResult run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(dir / "out.txt");
    run.screen = ReadAll(dir / "screen.txt");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return run;
}

TEST(ProbeProgram, PrintsTheProbeScreenOfTheMachine)
{
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(BLX_BUILD_DIR) / "blxmain"))
        << "blxmain is not built";
    struct Case
    {
        const char* options;
        const char* screen;
    };
    const Case cases[] = {
        {"", "    COMPUTERTYP: 486\n  SUPER-VGA CARD FOUND\n   2048 KB VGA-MEMORY\nMOUSE WITH 3 BUTTONS "
             "FOUND!\n"},
        {"--cpu 386 --svga et3000 --vram 256 --mouse 0",
         "    COMPUTERTYP: 386\n  SUPER-VGA CARD FOUND\n   256 KB VGA-MEMORY\n"},
        {"--cpu 86 --svga paradise --vram 1024 --mouse 1",
         "    COMPUTERTYP: 86\n  SUPER-VGA CARD FOUND\n   1024 KB VGA-MEMORY\nMOUSE WITH 1 BUTTONS FOUND!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ProgramResult run = RunBlxmain(c.options, "wait 2\n");
        EXPECT_EQ(run.exitCode, 3); // still on the probe screen when the script ran out
        EXPECT_EQ(run.screen, c.screen);
    }
}

TEST(ProbeProgram, WithoutSvgaPrintsTwoLinesAndEnds)
{
    for (const char* cpu : {"486", "286"}) {
        const ProgramResult run = RunBlxmain(std::string("--svga none --cpu ") + cpu);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, std::string("    COMPUTERTYP: ") + cpu + "\nNO SVGACARD!\n");
    }
}

TEST(ProbeProgram, WithoutMouseOnlyAKeyLeavesTheProbeScreen)
{
    const std::string probe = "    COMPUTERTYP: 486\n  SUPER-VGA CARD FOUND\n   2048 KB VGA-MEMORY\n";
    const ProgramResult buttons = RunBlxmain("--mouse 0", "wait 2\nbuttons 2\nwait 5\n");
    EXPECT_EQ(buttons.exitCode, 3);
    EXPECT_EQ(buttons.screen, probe);

    // A key goes on to the title, in the graphics mode: the text screen is left.
    const ProgramResult key = RunBlxmain("--mouse 0", "wait 2\nkey Space\nwait 5\n");
    EXPECT_EQ(key.exitCode, 3);
    EXPECT_EQ(key.screen, "");
}

} // namespace
