// blxedit run headless from scripts on the shipped data set: a level drawn, painted, erased, undone,
// given another set and background and saved, then opened and saved again to the same bytes; a level
// played and left, and one the bot plays through; a file the game would refuse; and blxmain playing a
// pack of two levels with --levels.
#include "editor/Board.h"
#include "play/PlayFixtures.h"
#include "programs/ProgramRun.h"
#include "session/Folders.h"

#include <gtest/gtest.h>

namespace blx {
namespace {

using test::Member;
using test::Number;
using test::ProgramRun;

// The editor has faded in and takes input.
constexpr const char* Start = "wait 100\n";
// A row of five bricks of type 1 painted in one drag across y 40, from x 60 to 140.
constexpr const char* PaintRow = R"(mouse 60 40 1
wait 1
mouse 80 40 1
wait 1
mouse 100 40 1
wait 1
mouse 120 40 1
wait 1
mouse 140 40 1
wait 1
mouse 140 40 0
wait 1
)";
// The bricks PaintRow should leave, as x, y, type and hard flag. A click at 60, 40 gives the brick
// at 51, 34, and each step of 20 gives the next: 80 gives 71, and so on to 140 and 131.
constexpr const char* Row =
    "[51, 34, 1, 0], [71, 34, 1, 0], [91, 34, 1, 0], [111, 34, 1, 0], [131, 34, 1, 0]";

std::vector<uint8_t> Bytes(const std::string& text)
{
    // Each char converts to a byte modulo 256, so values above 127 keep their bits where char is
    // signed.
    return {text.begin(), text.end()};
}

// The state dumps taken between the steps let one session check each stage. The second run works
// in the same folder, so it reads what the first one saved.
TEST(EditorProgram, DrawEraseUndoSaveAndOpenAgainGiveTheSameBytes)
{
    ProgramRun run;
    run.Run("blxedit", std::string(Start) + PaintRow + R"(key 7
wait 1
mouse 60 60 1
wait 1
mouse 60 60 0
wait 1
state drawn.json
mouse 100 40 2
wait 1
mouse 100 40 0
wait 1
state erased.json
key U
wait 1
state undone.json
key K
wait 1
key G
wait 1
key S
wait 1
state saved.json
key Esc
wait 100
)",
            "--levels pack");
    // The script leaves by Esc, hence 0; the scripts that run out while the program is still going
    // end with 3.
    EXPECT_EQ(run.exitCode, 0) << run.File("errors.txt");
    const std::string steel = "[51, 54, 6, 1]";
    // The steel brick was painted last and comes last in the list.
    EXPECT_EQ(Member(run.File("drawn.json"), "bricks"), "[" + std::string(Row) + ", " + steel + "]");
    // Six bricks lie on the board but five have to be cleared: steel does not count.
    EXPECT_EQ(Number(run.File("drawn.json"), "toClear"), 5);
    const std::string erased = run.File("erased.json");
    // Six bricks less the erased one. The click at 100, 40 hit the brick at 91, 34.
    EXPECT_EQ(Number(erased, "used"), 5);
    EXPECT_EQ(Member(erased, "bricks").find("[91, 34"), std::string::npos);
    // The whole list is compared, so undo must return the brick to its old place in the order too.
    EXPECT_EQ(Member(run.File("undone.json"), "bricks"), Member(run.File("drawn.json"), "bricks"));
    const std::string saved = run.File("saved.json");
    EXPECT_EQ(Member(saved, "set"), "2");
    EXPECT_EQ(Member(saved, "background"), "\"bg02.ark\"");
    // Saving resets the mark; if it is still set, the editor's message shows why.
    EXPECT_EQ(Member(saved, "changed"), "false") << Member(saved, "message");

    const std::string file = run.File("pack/L001.LEV");
    const auto record = LevelFromFile(Bytes(file));
    ASSERT_TRUE(record) << file.size() << " bytes";
    // The count in the file leaves out steel, so it is 5 although a sixth brick is stored.
    EXPECT_EQ(record->Count(), 5);
    EXPECT_EQ(record->Set(), 2);
    EXPECT_EQ(record->BackgroundName(), "bg02.ark");
    // Bricks are numbered from 1, so the steel brick painted after the row of five is number 6.
    EXPECT_EQ(record->BrickX(6), 51);
    EXPECT_EQ(record->BrickHard(6), 1);
    const std::string tool = std::string(BLX_BUILD_DIR) + "/blxtool";
    // The separate checking tool must accept the file as well; the quotes keep a path with spaces
    // whole.
    EXPECT_EQ(std::system(("'" + tool + "' check '" + (run.dir / "pack/L001.LEV").string() + "'").c_str()),
              0);

    // Opened again, the level is the board that was saved, and saving it again writes the same bytes.
    run.Run("blxedit", std::string(Start) + "state opened.json\nkey S\nwait 1\nstate again.json\n",
            "--levels pack");
    EXPECT_EQ(run.exitCode, 3) << run.File("errors.txt");
    EXPECT_EQ(Member(run.File("opened.json"), "bricks"), Member(saved, "bricks"));
    EXPECT_EQ(Member(run.File("again.json"), "message"), "\"L001.LEV SAVED\"");
    // Compared with the bytes read after the first run, before this save wrote the file again.
    EXPECT_EQ(run.File("pack/L001.LEV"), file);
}

// Without --levels the editor works on the data set's own folder. The level is not saved here, so
// the painted row exists just in the editor while it is played.
TEST(EditorProgram, ALevelIsPlayedAndLeftAndTheBotPlaysItThrough)
{
    ProgramRun run;
    run.Run("blxedit", std::string(Start) + PaintRow + R"(state before.json
key P
wait 200
mouse 100 150 1
wait 2
mouse 100 150 0
wait 100
state playing.json
key Esc
wait 100
state after.json
key B
wait 1
state bot.json
)");
    EXPECT_EQ(run.exitCode, 3) << run.File("errors.txt");
    const std::string before = run.File("before.json"), after = run.File("after.json");
    EXPECT_EQ(Member(after, "bricks"), Member(before, "bricks")) << "back to the editor unchanged";
    // Playing neither saves the level nor clears its mark.
    EXPECT_EQ(Member(after, "changed"), "true");
    EXPECT_NE(Member(after, "played"), "null");
    // Esc ended the play before the bricks were gone, so the result is recorded as not cleared.
    EXPECT_EQ(Member(after, "played").find("\"cleared\": true"), std::string::npos);
    // The 9 skips the word frames, its closing quote, the colon and the space, which leaves atoi
    // at the digits. The script waits 100 after the launch click, hence the bound.
    EXPECT_GE(std::atoi(Member(after, "played").substr(Member(after, "played").find("frames") + 9).c_str()),
              100);
    const std::string bot = Member(run.File("bot.json"), "bot");
    EXPECT_NE(bot.find("\"cleared\": true"), std::string::npos) << bot;
    EXPECT_NE(bot.find("\"left\": 0"), std::string::npos) << bot;
    EXPECT_NE(Member(run.File("bot.json"), "message").find("BOT: CLEARED IN"), std::string::npos);
    // No temporary file may be left beside the level.
    EXPECT_FALSE(std::filesystem::exists(run.dir / "data" / "L001.LEV.tmp"));
}

TEST(EditorProgram, AFileTheGameRefusesOpensOnAnOfferOfAnEmptyBoard)
{
    ProgramRun run;
    std::filesystem::create_directories(run.dir / "pack");
    // Ten bytes, far short of one level record.
    std::ofstream(run.dir / "pack" / "L001.LEV") << "0123456789";
    // The first S and the first row come before N, so they must have no effect; the same row is
    // painted again after N.
    run.Run("blxedit",
            std::string(Start) + "state refused.json\nkey S\nwait 1\n" + PaintRow +
                "state locked.json\nkey N\nwait 1\n" + PaintRow + "key S\nwait 1\nstate saved.json\n",
            "--levels pack");
    EXPECT_EQ(run.exitCode, 3);
    // The whole error text is compared, so the S pressed before the offer was taken may not add a
    // line.
    EXPECT_EQ(run.File("errors.txt"), "blxedit: L001.LEV: holds 10 bytes, less than one level (411)\n");
    const std::string refused = run.File("refused.json");
    EXPECT_NE(Member(refused, "message").find("N: START FROM AN EMPTY BOARD"), std::string::npos);
    EXPECT_EQ(Member(run.File("locked.json"), "bricks"), "[]") << "nothing drawn before the offer is taken";
    EXPECT_EQ(Member(run.File("saved.json"), "bricks"), "[" + std::string(Row) + "]");
    // The ten bytes have been replaced by one full record.
    EXPECT_EQ(run.File("pack/L001.LEV").size(), LevelRecordBytes);
}

// PgDn moves on to level 2 and C takes over the data set's level, which S then writes into the
// pack.
TEST(EditorProgram, TheGamesOwnLevelIsAStartForThePacksLevel)
{
    ProgramRun run;
    run.Run("blxedit",
            std::string(Start) + "key PgDn\nwait 1\nkey C\nwait 1\nkey S\nwait 1\nstate copied.json\n",
            "--levels pack");
    EXPECT_EQ(run.exitCode, 3) << run.File("errors.txt");
    EXPECT_EQ(Member(run.File("copied.json"), "message"), "\"L002.LEV SAVED\"");
    const auto shipped = LevelFromFile(Bytes(run.File("data/L002.LEV")));
    const auto saved = LevelFromFile(Bytes(run.File("pack/L002.LEV")));
    // Both must parse before they are dereferenced below.
    ASSERT_TRUE(shipped && saved);
    EXPECT_EQ(BoardOf(*saved), BoardOf(*shipped));
    EXPECT_EQ(saved->Count(), shipped->Count());
}

TEST(EditorProgram, ALevelThatFailsTheChecksIsNotSaved)
{
    ProgramRun run;
    // Steel around one brick: no ball can reach it.
    run.Run("blxedit", std::string(Start) + R"(key 7
wait 1
mouse 60 40 1
wait 1
mouse 80 40 1
wait 1
mouse 100 40 1
wait 1
mouse 100 50 1
wait 1
mouse 100 60 1
wait 1
mouse 80 60 1
wait 1
mouse 60 60 1
wait 1
mouse 60 50 1
wait 1
mouse 60 50 0
wait 1
key 1
wait 1
mouse 80 50 1
wait 1
mouse 80 50 0
wait 1
key S
wait 1
state walled.json
)",
            "--levels pack");
    EXPECT_EQ(run.exitCode, 3);
    const std::string walled = run.File("walled.json");
    // Eight steel bricks form the ring and the ninth is the brick inside it, so the whole drawing
    // was accepted and the refusal comes at the save.
    EXPECT_EQ(Number(walled, "used"), 9);
    // Twelve characters cover the opening quote and the words up to the space after the colon.
    EXPECT_EQ(Member(walled, "message").substr(0, 12), "\"NOT SAVED: ") << Member(walled, "message");
    EXPECT_NE(Member(walled, "message").find("WALLED IN"), std::string::npos) << Member(walled, "message");
    // A refused save must not leave even an empty file.
    EXPECT_FALSE(std::filesystem::exists(run.dir / "pack" / "L001.LEV"));
}

TEST(LevelPack, BlxmainPlaysAPackOfTwoLevelsOverTheDataSet)
{
    ProgramRun run;
    std::filesystem::create_directories(run.dir / "pack");
    // Level 1: one brick on the path of the ball launched from the paddle at 100; level 2 its own.
    std::ofstream(run.dir / "pack" / "L001.LEV", std::ios::binary)
        << test::LevelRecordText({{60, 120, 2, 0}}, 1, "bg01.ark");
    std::ofstream(run.dir / "pack" / "l002.lev", std::ios::binary)
        << test::LevelRecordText({{31, 14, 3, 0}, {51, 14, 4, 0}}, 2, "bg05.ark", 3);
    // Read before the run, to be compared with the file afterwards.
    const std::string shipped = run.File("data/L002.LEV");
    const std::string idData = DataSetId(run.dir / "data");
    // IntoPlay dumps board.json on level 1. The launched ball then breaks the one brick, and the
    // dump after the wait shows level 2.
    run.Run("blxmain", std::string(test::IntoPlay) + test::Launch + "wait 120\nstate next.json\n",
            "--levels pack");
    EXPECT_EQ(run.exitCode, 3) << run.File("errors.txt");
    const std::string board = run.File("board.json"), next = run.File("next.json");
    EXPECT_EQ(Member(board, "BricksToClear"), "1");
    // Entry 0 of the array is unused, so the first brick follows it.
    EXPECT_EQ(Member(board, "BrickX").substr(0, 8), "[0, 60, ");
    // The pack's file is named l002.lev, so it was found without regard to case. The two bricks,
    // background and set checked next are the pack's, not those of the data set.
    EXPECT_EQ(Member(next, "LevelFileName"), "\"L002.LEV\"");
    EXPECT_EQ(Member(next, "BrickX").substr(0, 12), "[0, 31, 51, ");
    EXPECT_EQ(Member(next, "BackgroundFileName"), "\"bg05.ark\"");
    EXPECT_EQ(Number(next, "BrickSet"), 3);
    EXPECT_EQ(run.File("data/L002.LEV"), shipped) << "the data set is not written";

    // The pack names its own save folder; the same levels anywhere name the same one.
    EXPECT_NE(DataSetId(run.dir / "data", run.dir / "pack"), idData);
    // A plain copy takes the files directly in the folder, which is all this pack has.
    std::filesystem::copy(run.dir / "pack", run.dir / "copy");
    EXPECT_EQ(DataSetId(run.dir / "data", run.dir / "copy"), DataSetId(run.dir / "data", run.dir / "pack"));
    std::filesystem::create_directories(run.dir / "empty");
    // A pack without levels changes nothing, so the id is that of the data set alone.
    EXPECT_EQ(DataSetId(run.dir / "data", run.dir / "empty"), idData);

    run.Run("blxmain", "wait 1\n", "--levels nowhere");
    // A bad option ends with 2, before the script plays a part.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.File("errors.txt"), "blxmain: option --levels: no such folder: nowhere\n");
}

} // namespace
} // namespace blx
