// blxmain run headless from a script on the shipped data set: the whole road from the probe screen
// through the title into play, a launched ball, a broken brick, lost lives, a cleared level, and a
// game over that leads back to a new game.
#include "Harness.h"
#include "play/PlayFixtures.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace blx {
namespace {

using blx::test::ReadAll;

// One top-level member of a state dump, as its JSON text ("3", "\"L001.LEV\"", "[0, 1, 0, 0]").
std::string Member(const std::string& json, const std::string& name)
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

int Number(const std::string& json, const std::string& name)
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
    void Play(const std::string& script)
    {
        const std::filesystem::path program = std::filesystem::path(BLX_BUILD_DIR) / "blxmain";
        ASSERT_TRUE(std::filesystem::exists(program)) << "blxmain is not built";
        std::ofstream(dir / "session.txt") << script;
        const std::string command = "cd '" + dir.string() + "' && '" + program.string() +
                                    "' --script session.txt --data data > out.txt 2> errors.txt";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string File(const std::string& name) const { return ReadAll(dir / name); }
};

// From the probe screen through the title's play button onto the board of level 1.
constexpr const char* IntoPlay = R"(wait 2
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
constexpr const char* Launch = R"(mouse 100 150
wait 2
buttons 1
wait 2
buttons 0
)";

TEST(PlayProgram, ProbeScreenTitleBoardLaunchBrickAndLostLives)
{
    ProgramRun run;
    run.Play(std::string(IntoPlay) + Launch + R"(wait 100
state play.json
wait 600
state later.json
key X
wait 3
state lost.json
)");
    EXPECT_EQ(run.exitCode, 3) << run.File("errors.txt"); // still playing when the script ran out
    EXPECT_EQ(
        run.File("probe.txt"),
        "    COMPUTERTYP: 486\n  SUPER-VGA CARD FOUND\n   2048 KB VGA-MEMORY\nMOUSE WITH 3 BUTTONS FOUND!\n");

    const std::string board = run.File("board.json");
    EXPECT_EQ(Member(board, "LevelFileName"), "\"L001.LEV\"");
    EXPECT_EQ(Number(board, "Lives"), 3);
    EXPECT_EQ(Number(board, "Score"), 0);
    EXPECT_EQ(Member(board, "BallStuck"), "[0, 1, 0, 0]");
    EXPECT_EQ(Member(board, "BackgroundFileName").front(), '"');

    const std::string play = run.File("play.json");
    EXPECT_EQ(Member(play, "BallStuck"), "[0, 0, 0, 0]"); // launched
    EXPECT_GE(Number(play, "Score"), 3);                  // and a brick broken
    EXPECT_EQ(Number(play, "Score"), 3 * Number(play, "BricksCleared"));

    const std::string later = run.File("later.json"), lost = run.File("lost.json");
    EXPECT_EQ(Number(lost, "Lives"), Number(later, "Lives") - 1);
    EXPECT_EQ(Member(lost, "BallStuck").substr(0, 5), "[0, 1"); // a fresh ball on the paddle
    EXPECT_EQ(Member(lost, "BallActive"), "[0, 1, 0, 0]");
    EXPECT_EQ(Number(lost, "Level"), 1);
}

TEST(PlayProgram, AClearedLevelLeadsToTheNext)
{
    ProgramRun run;
    // Level 1 with one breakable brick on the path of the ball launched from the paddle at 100.
    std::ofstream(run.dir / "data" / "L001.LEV", std::ios::binary)
        << test::LevelRecordText({{60, 120, 2, 0}}, 1, "bg01.ark");
    run.Play(std::string(IntoPlay) + Launch + R"(wait 120
state next.json
snap next.png
)");
    EXPECT_EQ(run.exitCode, 3) << run.File("errors.txt");
    const std::string next = run.File("next.json");
    EXPECT_EQ(Number(next, "Level"), 2);
    EXPECT_EQ(Member(next, "LevelFileName"), "\"L002.LEV\"");
    EXPECT_EQ(Number(next, "Score"), 3);
    EXPECT_EQ(Number(next, "BricksCleared"), 0);
    EXPECT_EQ(Member(next, "BallStuck").substr(0, 5), "[0, 1");
    EXPECT_EQ(Number(next, "Lives"), 3);
}

TEST(PlayProgram, AGameOverLeadsToANewGameOnTheTitle)
{
    ProgramRun run;
    run.Play(std::string(IntoPlay) + R"(key X
wait 5
key X
wait 5
key X
wait 200
key Enter
wait 300
key Enter
wait 300
state title.json
)");
    EXPECT_EQ(run.exitCode, 3) << run.File("errors.txt");
    const std::string title = run.File("title.json");
    EXPECT_EQ(Number(title, "Lives"), 3);
    EXPECT_EQ(Number(title, "Level"), 1);
    EXPECT_EQ(Number(title, "Score"), 0);
    EXPECT_EQ(Number(title, "PlayMode"), 0);
    EXPECT_EQ(Member(title, "BallStuck").substr(0, 5), "[0, 1");
}

} // namespace
} // namespace blx
