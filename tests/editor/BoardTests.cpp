// The editor's board: where bricks snap, what placing and erasing do, the record it writes and reads
// back, the files the game would refuse, and undo and redo.
#include "editor/Board.h"
#include "editor/Pack.h"
#include "formats/Files.h"
#include "formats/LevelCheck.h"

#include "Harness.h"

#include <fstream>
#include <gtest/gtest.h>

namespace blx {
namespace {

// Makes the parent folders first, because an ofstream does not create them. An existing file is
// replaced, and binary mode keeps the bytes as given.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(EditorBoard, BricksSnapInsideThePlayField)
{
    // The first case in numbers: a brick is 20 by 10, so one at 91,44 has its middle at about
    // 101,49, one pixel from the pointer at 100,50. The field's edges still give a place, and one
    // pixel beyond them gives none.
    struct Case
    {
        int x, y;
        std::optional<Place> place;
    } cases[] = {
        {100, 50, Place{91, 44}},                        // the middle nearest the pointer
        {FieldLeft, FieldTop, Place{SnapLeft, SnapTop}}, // the corner: the first place
        {FieldRight, LowestBrickBottom, Place{171, 154}},
        {FieldLeft - 1, 50, std::nullopt}, // the wall
        {100, LowestBrickBottom + 1, std::nullopt},
        {250, 50, std::nullopt}, // the side panel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SnapPlace(c.x, c.y), c.place) << c.x << "," << c.y;
        if (c.place) {
            // Every place a brick snaps to passes the game's checks.
            EditLevel level;
            level.bricks = {{c.place->x, c.place->y, 1, 0}};
            EXPECT_EQ(CheckLevel(level.Record()), std::vector<std::string>{}) << c.x << "," << c.y;
        }
    }
}

TEST(EditorBoard, PlacingReplacesAndClearsWhatItCovers)
{
    EditLevel level;
    // Three bricks side by side, each 20 wide: 51 to 70, 71 to 90 and 91 to 110. Put and EraseAt
    // return whether the board changed.
    level.bricks = {{51, 34, 1, 0}, {71, 34, 2, 0}, {91, 34, 3, 0}};
    EXPECT_FALSE(level.Put({51, 34, 1, 0})) << "the same brick again changes nothing";
    EXPECT_TRUE(level.Put({71, 34, 6, 1}));
    EXPECT_EQ(level.bricks[1], (EditBrick{71, 34, 6, 1})) << "the same place keeps its entry";
    EXPECT_TRUE(level.Put({81, 34, 4, 0})); // overlaps the bricks at 71 and 91
    // The new brick covers 81 to 100 and so cuts into both neighbours, which are removed whole.
    // The brick at 51 ends at 70 and stays, and the new one goes to the end of the list.
    EXPECT_EQ(level.bricks, (std::vector<EditBrick>{{51, 34, 1, 0}, {81, 34, 4, 0}}));
    // This is the brick's last pixel, so right and bottom edges belong to it. The next call aims
    // at its first pixel and finds the brick gone.
    EXPECT_TRUE(level.EraseAt(81 + 19, 34 + 9));
    EXPECT_FALSE(level.EraseAt(81, 34)) << "nothing left there";
    EXPECT_EQ(level.BricksToClear(), 1);

    EditLevel full;
    // Fills five columns and ten rows without overlap: k = 49 lands in column 4, row 9. The place
    // at 151 lies to the right of them, so only the full list can be the reason for the refusal
    // below.
    for (int k = 0; k < LevelBricks; ++k)
        full.bricks.push_back({SnapLeft + BrickWidth * (k % 5), SnapTop + BrickHeight * (k / 5), 1, 0});
    EXPECT_FALSE(full.Put({151, 14, 1, 0})) << "all 50 entries are used";
    EXPECT_TRUE(full.Put({31, 14, 2, 0})) << "a used place can still change";
}

TEST(EditorBoard, RecordParksSparesAndReadsBackTheSameBoard)
{
    EditLevel level;
    level.bricks = {{31, 14, 1, 0}, {51, 14, 6, 1}, {91, 24, 3, 0}};
    level.set = 0;
    level.background = "bg07.ark";
    const LevelRecord record = level.Record();
    EXPECT_EQ(CheckLevel(record), std::vector<std::string>{});
    // Three bricks are placed but two are counted: the one at 51,14 does not have to be cleared.
    // The count field holds the same number as text, padded on the left to two characters.
    EXPECT_EQ(record.Count(), 2);
    EXPECT_EQ(record.CountField(), " 2");
    EXPECT_EQ(record.Set(), 0);
    EXPECT_EQ(record.Background(), "bg07.ark");
    EXPECT_EQ(record.BrickX(3), 91);
    // Entries count from 1, so the three bricks take 1 to 3 and the rest hold the spare place.
    // BoardOf has to drop those again, or the board read back would not equal the one written.
    for (int i = 4; i <= LevelBricks; ++i)
        EXPECT_EQ((Place{record.BrickX(i), record.BrickY(i)}), SparePlace) << i;
    EXPECT_EQ(BoardOf(record), level);
    EXPECT_EQ(BoardOf(*LevelFromFile(level.File())).File(), level.File());

    level.background = "sky.ark"; // a shorter name is padded with blanks
    EXPECT_EQ(level.Record().Background(), "sky.ark ");
    // The padding goes again on reading; otherwise the name would grow a blank and the board would
    // differ after a round trip.
    EXPECT_EQ(BoardOf(level.Record()).background, "sky.ark");
}

TEST(EditorBoard, FilesTheGameRefusesAreNamedWithTheReason)
{
    EditLevel fine;
    fine.bricks = {{31, 14, 1, 0}};
    // Starts each time from a fresh copy of an accepted record and overwrites text at one offset,
    // so each file breaks a single rule and the reason can be matched exactly.
    const auto with = [&](size_t offset, const std::string& text) {
        LevelRecord r = fine.Record();
        r.Put(offset, text);
        return LevelFile(r);
    };
    // No reason means the file is accepted. A brick's type digit stands 6 characters into its
    // entry, and its x comes first. Brick 2 is a spare here, so spare entries are checked too. A
    // brick at 301 would reach to 320, one past the last column, 319.
    struct Case
    {
        std::vector<uint8_t> file;
        std::optional<std::string> why;
    } cases[] = {
        {fine.File(), std::nullopt},
        {std::vector<uint8_t>(10, ' '), "holds 10 bytes, less than one level (411)"},
        {with(BrickFieldOffset(2) + 6, "7"), "brick 2 has type 7 (not 1..6)"},
        {with(BrickFieldOffset(1), "301"), "brick 1 at 301,14 does not lie wholly on the screen"},
        {with(NameOffset, "../x.ark"), "the background \"../x.ark\" is not a plain file name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.file), c.why);
}

TEST(EditorBoard, UndoAndRedoWalkTheChanges)
{
    // The history does not hold the current board: the caller passes it to Undo and Redo, which
    // keep it for the way back. Push takes the board as it was before the change.
    EditHistory history;
    EditLevel a, b, c;
    b.bricks = {{31, 14, 1, 0}};
    c.bricks = {{31, 14, 2, 0}};
    EXPECT_EQ(history.Undo(a), std::nullopt);
    history.Push(a); // a -> b
    history.Push(b); // b -> c
    EXPECT_EQ(history.Undo(c), b);
    EXPECT_EQ(history.Undo(b), a);
    EXPECT_EQ(history.Undo(a), std::nullopt);
    // After two undos, b and then c can be redone. This redo hands out b and leaves c, which the
    // Push below drops, so the last Redo finds nothing.
    EXPECT_EQ(history.Redo(a), b);
    history.Push(b); // a new change drops what could be redone
    EXPECT_EQ(history.Redo(c), std::nullopt);
}

TEST(EditorPack, LevelFilesStayInTheirFolder)
{
    const auto dir = test::FreshFolder();
    Pack pack(dir / "mine");
    EXPECT_EQ(pack.Read(1, 411), std::nullopt);
    // Three bytes are no level, but the pack stores and returns them as they are; judging the
    // contents is left to RefusalOf.
    pack.Write(1, {1, 2, 3}); // the folder is made
    EXPECT_EQ(pack.Read(1, 411), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(test::ReadAll(dir / "mine" / "L001.LEV"), "\x01\x02\x03");
    // A file spelt in other letters is the same level; a link in its place is not written through.
    WriteText(dir / "mine" / "l002.lev", "old");
    pack.Write(2, {'n', 'e', 'w'});
    EXPECT_EQ(test::ReadAll(dir / "mine" / "l002.lev"), "new");
    // The link's target does not exist. A write that followed the link would create it, which is
    // why its absence is checked after the throw.
    std::filesystem::create_symlink(dir / "outside", dir / "mine" / "L003.LEV");
    EXPECT_THROW(pack.Write(3, {1}), FileError);
    EXPECT_FALSE(std::filesystem::exists(dir / "outside"));

    Pack memory(std::nullopt); // headless without a folder: kept for the run
    memory.Write(5, {9});
    EXPECT_EQ(memory.Read(5, 411), (std::vector<uint8_t>{9}));
    std::filesystem::remove_all(dir);
}

TEST(EditorPack, BackgroundsAreThePicturesALevelCanName)
{
    const auto dir = test::FreshFolder();
    // The files hold a single byte, so the choice rests on names alone. A level's name field has
    // eight characters, which rules out longername.ark and title.ark; SET1.ARK would fit and is
    // still left out.
    for (const char* name : {"bg01.ark", "title.ark", "SET1.ARK", "longername.ark", "pal.hok", "Sky.ark"})
        WriteText(dir / "data" / name, "x");
    WriteText(dir / "pack" / "bg01.ark", "x");
    WriteText(dir / "pack" / "moon.ark", "x");
    // bg01.ark is in both folders but listed once. The order ignores case: by plain byte values
    // Sky.ark would come before the small letters.
    EXPECT_EQ(BackgroundChoices({dir / "pack", dir / "data"}),
              (std::vector<std::string>{"bg01.ark", "moon.ark", "Sky.ark"}));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace blx
