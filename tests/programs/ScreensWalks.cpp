// blxmain run headless on the data set our builder makes, walking the screens end to end: a game
// lost into the name entry and back to the title; a password from the options screen into level
// 10; the quit question into the exit text.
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

struct Walk : ::testing::Test
{
    std::filesystem::path dir = blx::test::FreshFolder();
    std::filesystem::path data = dir / "data";
    int exitCode = -1;
    std::string out; // what the program wrote to the terminal

    void SetUp() override
    {
        const std::filesystem::path build(BLX_BUILD_DIR);
        ASSERT_TRUE(std::filesystem::exists(build / "blxmain")) << "blxmain is not built";
        ASSERT_TRUE(std::filesystem::exists(build / "blxdata")) << "blxdata is not built";
        const std::string make = "'" + (build / "blxdata").string() + "' '" + data.string() + "' >/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs blxmain on the data folder with the script; the probe screen is passed with a key first
    // and the title has faded in when the script's own lines start.
    void Play(const std::string& script)
    {
        std::ofstream(dir / "walk.script") << "wait 5\nkey Space\nwait 150\n" << script;
        const std::string command = "'" + (std::filesystem::path(BLX_BUILD_DIR) / "blxmain").string() +
                                    "' --headless --data '" + data.string() + "' --script '" +
                                    (dir / "walk.script").string() + "' >'" + (dir / "out.txt").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out = ReadAll(dir / "out.txt");
    }
    std::string State(const std::string& name) const { return ReadAll(dir / name); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

// A table whose tenth score is below 0, so a game that scored nothing enters it; written to the
// data folder, which the game never writes: without a save folder its new table lives for the run.
std::string LowTable(const std::filesystem::path& data)
{
    std::string table;
    for (int i = 1; i <= 10; ++i)
        table += " " + std::to_string(i) + " \r\nP" + std::to_string(i) + "\r\n " +
                 std::to_string(100 * (11 - i)) + " \r\n";
    table.replace(table.rfind(" 10 \r\n"), std::string::npos, " 10 \r\nLOW\r\n-1 \r\n");
    std::ofstream(data / "hiscrs.pnt", std::ios::binary) << table;
    return table;
}

// The exit text as the program leaves it on the terminal, with a score of 0.
std::string ExitText()
{
    const std::string stars = "  " + std::string(72, '*') + "\n";
    const std::string team = "  **** THE BLX TEAM";
    return "\n" + stars +
           "  ****                       ┌─────────────────┐                      ****\n"
           "  ****                       │ C R E D I T S : │                      ****\n"
           "  ****                       └─────────────────┘                      ****\n" +
           team + "............................................Coding ****\n" + team +
           "...........................................Graphix ****\n" + team +
           ".................................Levelconstruction ****\n" + team +
           ".................................additional Coding ****\n" + stars +
           "\n  Thanks for Playing...\n  Your Score today was: 0 !\n  Have a nice Day...\n";
}

// The left button pressed and let go over (x, y).
std::string Click(int x, int y)
{
    return "mouse " + std::to_string(x) + " " + std::to_string(y) + " 1\nwait 2\nbuttons 0\n";
}

TEST_F(Walk, TitleToPlayToGameOverToNameEntryAndBackToTheTitle)
{
    const std::string table = LowTable(data);

    Play(Click(150, 140) +                                           // the play button
         "wait 250\nkey X\nwait 100\nkey X\nwait 100\nkey X\n" +     // three lives lost
         "wait 200\nstate " + Path("over.json") + "\nkey Space\n" +  // the game-over picture
         "wait 150\ntype walker\\n\nwait 20\nkey Space\n" +          // the name, then the table
         "wait 200\nstate " + Path("title.json") + "\n" +            // the title again
         Click(150, 175) + "wait 150\nstate " + Path("table.json") + // the table read back
         "\nkey Space\nwait 150\nkey Esc\nwait 20\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(out, ""); // Esc on the title: no exit text
    EXPECT_NE(State("over.json").find("\"PaletteFileName\": \"over.hok\""), std::string::npos);
    const std::string title = State("title.json");
    for (const char* value :
         {"\"PaletteFileName\": \"title.hok\"", "\"Lives\": 3", "\"Level\": 1", "\"Score\": 0"})
        EXPECT_NE(title.find(value), std::string::npos) << value;
    const std::string shown = State("table.json");
    EXPECT_NE(shown.find("\"WALKER\""), std::string::npos) << "the run's table, read back";
    EXPECT_EQ(shown.find("\"LOW\""), std::string::npos);
    EXPECT_EQ(ReadAll(data / "hiscrs.pnt"), table);
}

TEST_F(Walk, TitleToOptionsToAPasswordToLevelTen)
{
    Play(Click(150, 155) + "wait 200\nmouse 140 100\nwait 3\n" +           // the options screen
         Click(140, 100) + "wait 30\ntype pebbles\\n\nwait 100\n" +        // the password target
         Click(140, 100) + "wait 30\nstate " + Path("level.json") + "\n"); // the level's password box
    EXPECT_EQ(exitCode, 3) << out;                                         // still playing
    const std::string state = State("level.json");
    for (const char* value :
         {"\"Level\": 10", "\"LevelFileName\": \"L010.LEV\"", "\"PasswordText\": \"PEBBLES\"",
          "\"OptionsFromTitle\": 0", "\"Lives\": 3", "\"Score\": 0"})
        EXPECT_NE(state.find(value), std::string::npos) << value;
}

TEST_F(Walk, OptionsToQuitToTheExitText)
{
    Play(Click(150, 155) + "wait 200\nmouse 250 100\nwait 3\n" + Click(250, 100) + // the quit target
         "wait 30\nbuttons 2\nwait 2\nbuttons 0\nwait 10\n" +                      // YES
         Click(250, 100) + "wait 5\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_EQ(out, ExitText());
}

TEST_F(Walk, PastTheLastLevelTheEndingAndTheTableComeBeforeTheExitText)
{
    const std::string table = LowTable(data);
    Play(Click(150, 155) + "wait 200\nmouse 140 100\nwait 3\n" +     // the options screen
         Click(140, 100) + "wait 30\ntype quixotic\\n\nwait 80\n" +  // practice mode
         Click(140, 100) + "wait 30\ntype pancakes\\n\nwait 100\n" + // level 100
         Click(140, 100) + "wait 10\nkey +\n" + // and past it, before the ball meets a brick
         "wait 150\nstate " + Path("ending.json") + "\nkey Space\n" + // the ending picture
         "wait 150\ntype winner\\n\nwait 20\nkey Space\nwait 100\n");
    EXPECT_EQ(exitCode, 0) << out;
    const std::string ending = State("ending.json");
    for (const char* value : {"\"Level\": 101", "\"PaletteFileName\": \"end.hok\"", "\"PlayMode\": 1"})
        EXPECT_NE(ending.find(value), std::string::npos) << value;
    EXPECT_EQ(ReadAll(data / "hiscrs.pnt"), table);
    EXPECT_EQ(out, ExitText());
}

} // namespace
