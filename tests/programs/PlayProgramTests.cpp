// blxmain run headless from a script on the shipped data set: the whole road from the probe screen
// through the title into play, a launched ball, a broken brick, lost lives, a cleared level, and a
// game over that leads back to a new game.
#include "play/PlayFixtures.h"
#include "programs/ProgramRun.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace blx {
namespace {

using test::Member;
using test::Number;
using test::ProgramRun;

using test::IntoPlay;
using test::Launch;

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
