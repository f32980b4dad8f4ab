// The high-score table: the insertion rules, the name, the file as written, bad files, and the viewer.
#include "ScreenKit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace blx {
namespace {

using test::ScreenMachine;
using test::StandardRows;
using test::TableText;
using Rows = std::vector<std::pair<std::string, int>>;

// Runs UpdateHighScores with `Score` and the keys typed; a blank key after them dismisses the table.
Rows Update(ScreenMachine& m, int score, const std::string& typed = "")
{
    m.Limit(2000);
    m.g().Score = Int(score);
    // The keys are queued before the call, so a score that enters uses up `typed` for the name and
    // leaves the blank for the table.
    m.Type(typed + " ");
    UpdateHighScores(m.g());
    Rows rows;
    // Ranks count from 1 and the rows returned from 0, so the tests look for rank 6 at index 5.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(m.g().HighScores.HighScoreRank[i], i);
        rows.push_back({m.g().HighScores.HighScoreName[i], m.g().HighScores.HighScoreValue[i]});
    }
    return rows;
}

TEST(UpdateHighScores, TheScoreEntersOnlyAboveTheTenthAndGoesAboveAnEqualOne)
{
    // `at` is a rank: `with(2, "BOB", 9000)` puts BOB in front of the standard 9000 and drops the
    // last row, so the table stays at ten.
    const auto with = [](int at, const std::string& name, int score) {
        Rows rows = StandardRows();
        rows.insert(rows.begin() + (at - 1), {name, score});
        rows.pop_back();
        return rows;
    };
    const struct
    {
        int score;
        Rows table;
        // A rank of 10 does not by itself mean an entry: 1000 and 1001 both give it, and only the
        // table tells them apart.
        int newEntryRank;
    } cases[] = {
        {1000, StandardRows(), 10},        // equal to the tenth: no entry
        {1001, with(10, "BOB", 1001), 10}, // the old tenth drops out
        {9000, with(2, "BOB", 9000), 2},   // equal to the second: above it
        {9999, with(2, "BOB", 9999), 2},
        {24000, with(1, "BOB", 24000), 1},
        {0, StandardRows(), 0}, // from the title
        {-1, StandardRows(), 0},
    };
    // Each case gets its own machine, since a table or a key left over from one score would change
    // the next.
    for (const auto& c : cases) {
        ScreenMachine m;
        EXPECT_EQ(Update(m, c.score, "bob\r"), c.table) << c.score;
        EXPECT_EQ(m.g().HighScores.NewEntryRank, c.newEntryRank) << c.score;
        // The name is asked only when the score enters: otherwise the blank ends the wait at once.
        const bool asked = c.table != StandardRows();
        // "bob", Enter and the blank are five keys. A name entry takes four and the wait the
        // fifth; without one the wait takes a single key and four remain.
        EXPECT_EQ(m.pc.Keys().Count(), asked ? 0 : 4) << c.score;
    }
}

TEST(UpdateHighScores, NamesAreCutToNineCapitalsAndMayBeEmpty)
{
    // The last case types two lines: the first is refused for its bare comma, so only the second
    // becomes the name.
    const struct
    {
        // `name` is what the table holds in memory and `stored` the line in the file; they differ
        // only where leading blanks call for quotes.
        std::string typed, name, stored;
    } cases[] = {
        {"averylongname\r", "AVERYLONG", "AVERYLONG"},
        {"\r", "", ""},
        {"  jo  \r", "JO", "JO"},
        {"\"  x y\"\r", "  X Y", "\"  X Y\""}, // blanks in front are kept by the quotes
        {"a,b\rab\r", "AB", "AB"},
    };
    for (const auto& c : cases) {
        ScreenMachine m;
        EXPECT_EQ(Update(m, 5500, c.typed)[5].first, c.name) << c.typed;
        EXPECT_NE(m.File("hiscrs.pnt").find(" 6 \r\n" + c.stored + "\r\n 5500 \r\n"), std::string::npos)
            << c.typed;
    }
}

TEST(UpdateHighScores, WritesTheFileLineByLineInTheNumberFormat)
{
    ScreenMachine m;
    Rows rows = StandardRows();
    // The tenth score is put below zero so that a score of 0 beats it and the file gets a new
    // entry. The standard tenth, 1000, would keep it out.
    rows[9] = {"LOW", -5};
    m.WriteFile("hiscrs.pnt", TableText(rows));
    Update(m, 0, "zed\r");
    const std::string file = m.File("hiscrs.pnt");
    const std::string head = " 1 \r\nA1\r\n 10000 \r\n 2 \r\nA2\r\n 9000 \r\n";
    const std::string tail = " 9 \r\nA9\r\n 2000 \r\n 10 \r\nZED\r\n 0 \r\n";
    // Without this stop a file shorter than the tail would make the unsigned subtraction below
    // wrap round, and `substr` would throw.
    ASSERT_GT(file.size(), head.size() + tail.size());
    EXPECT_EQ(file.substr(0, head.size()), head);
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    // Ten entries of three lines each, rank, name and score, every line with its own break.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 30);
    EXPECT_EQ(m.DataFile("hiscrs.pnt"), TableText(rows)) << "the data folder is never written";
}

TEST(UpdateHighScores, RewritesAnUnchangedTableInItsOwnForm)
{
    ScreenMachine m;
    std::string odd = TableText(StandardRows());
    odd.replace(odd.find("A3"), 2, "\"A3\"");   // quoted
    odd.replace(odd.find(" 7000 "), 6, "7000"); // no blanks round a number
    odd.replace(odd.find(" 5 "), 3, "+5");
    m.WriteFile("hiscrs.pnt", odd);
    // A score of 0 does not enter this table, yet the file is still written again, which brings
    // the three odd spellings back to the standard form.
    Update(m, 0);
    EXPECT_EQ(m.File("hiscrs.pnt"), TableText(StandardRows()));
}

TEST(UpdateHighScores, ANameWithACommaIsWrittenInQuotesAndReadsBackAsOneItem)
{
    ScreenMachine m;
    EXPECT_EQ(Update(m, 5500, "\"smith, j\"\r")[5].first, "SMITH, J");
    EXPECT_NE(m.File("hiscrs.pnt").find("\r\n\"SMITH, J\"\r\n 5500 \r\n"), std::string::npos);
    // The second run on the same machine reads the file the first one wrote. Unquoted, the comma
    // would end the name there.
    const Rows again = Update(m, 0);
    EXPECT_EQ(again[5], (std::pair<std::string, int>{"SMITH, J", 5500}));
    EXPECT_EQ(again[9], (std::pair<std::string, int>{"A9", 2000}));
    // Blanks in front, kept inside quotes, also survive the file.
    Update(m, 5600, "\"  ann\"\r");
    // 5600 goes in above the 5500 saved earlier, so the newer name is found at the same index 5.
    EXPECT_EQ(Update(m, 0)[5].first, "  ANN");
}

TEST(UpdateHighScores, StopsOnAMissingOrShortFile)
{
    // The second file is cut just before the tenth score. The third is short as well, but its
    // number is refused as it is read, before the missing lines count.
    const struct
    {
        std::string file; // empty: no file
        const char* message;
    } cases[] = {
        {"", "File not found: hiscrs.pnt"},
        {TableText(StandardRows()).substr(0, TableText(StandardRows()).rfind(" 1000 ")),
         "Input past end of file: hiscrs.pnt"},
        {" 1 \r\nA\r\n 99999 \r\n", "Overflow: hiscrs.pnt"},
    };
    for (const auto& c : cases) {
        ScreenMachine m;
        if (c.file.empty())
            std::filesystem::remove(m.dir / "hiscrs.pnt");
        else
            m.WriteFile("hiscrs.pnt", c.file);
        try {
            UpdateHighScores(m.g());
            // Reached only if nothing was thrown; it marks the test failed and lets the remaining
            // cases run.
            ADD_FAILURE() << "no stop: " << c.message;
        } catch (const Fatal& f) {
            EXPECT_EQ(std::string(f.what()), c.message);
        }
    }
}

TEST(UpdateHighScores, WritesToTheSaveFolderAndAFailedWriteLeavesTheOldTable)
{
    const auto save = test::FreshFolder();
    MachineConfig config;
    config.saveDir = save;
    {
        // Both machines use the same save folder, so the second one starts with BOB's 5500 already
        // in the table.
        ScreenMachine m(config);
        Update(m, 5500, "bob\r");
        EXPECT_NE(test::ReadAll(save / "hiscrs.pnt").find("\r\nBOB\r\n 5500 \r\n"), std::string::npos);
        EXPECT_EQ(m.DataFile("hiscrs.pnt"), TableText(StandardRows()));
    }
    {
        // A table the player protected is left as it is; the game stops with one line naming it.
        ScreenMachine m(config);
        const std::string old = test::ReadAll(save / "hiscrs.pnt");
        // The mode protects the file, not its folder, and POSIX lets a rename replace a read-only
        // file in a writable folder. `saveReadOnly` is not set here, so the write is really tried.
        std::filesystem::permissions(save / "hiscrs.pnt", std::filesystem::perms(0444));
        m.g().Score = 5600;
        m.Type("ann\r");
        try {
            UpdateHighScores(m.g());
            ADD_FAILURE() << "the protected table was replaced";
        } catch (const Fatal& f) {
            EXPECT_EQ(std::string(f.what()), "Permission denied: " + (save / "hiscrs.pnt").string() +
                                                 ": write-protected, left as it is");
        }
        EXPECT_EQ(test::ReadAll(save / "hiscrs.pnt"), old);
    }
    std::filesystem::remove_all(save);
}

TEST(UpdateHighScores, ShowsTheTableAndTheNamePrompt)
{
    ScreenMachine m;
    m.Limit(2000);
    Game& g = m.g();
    g.Score = 1500;
    std::string prompt;
    // The prompt has to be read while it is up, because the finished table covers row 15 with rank
    // 6. The name is therefore typed only at this step, not queued beforehand.
    m.Then(70, [&] { prompt = m.TextAt(15, 11, 5), m.Type("kim\r "); });
    UpdateHighScores(g);
    EXPECT_EQ(prompt, "Name:");
    // A rank stands on text row 9 + rank: 1 on row 10, 9 on row 18, 10 on row 19.
    EXPECT_EQ(m.TextAt(10, 11, 20), " 1  A1        10000 ");
    EXPECT_EQ(m.TextAt(18, 11, 20), " 9  A9        2000  ");
    EXPECT_EQ(m.TextAt(19, 11, 20), " 10 KIM       1500  ");
    EXPECT_EQ(m.TextColourAt(10, 12), 255);
    // Text column 11 begins at pixel (11 - 1) * 8 = 80, so the box starts exactly where the text
    // does and pixel 79 still belongs to the picture.
    EXPECT_EQ(m.Pixel(79, 100), test::HighScorePictureColour);
    EXPECT_EQ(m.Pixel(80, 100), 0); // the table box
}

TEST(ShowHighScores, ShowsTheFileWithoutChangingItAndGoesBackIntoPlay)
{
    ScreenMachine m;
    m.Limit(3000);
    m.EnterPlay();
    Game& g = m.g();
    std::string odd = TableText(StandardRows());
    odd.replace(odd.find("A3"), 2, "\"A,3\"");
    m.WriteFile("hiscrs.pnt", odd);
    // A copy from before the visit: the viewer shows "A,3" from the file, but the names the game
    // holds must not change.
    const auto rows = g.HighScores.HighScoreName;
    g.HighScoresFromPlay = 1;
    std::string shown;
    m.watch = [&] {
        // The board is back on the screen when the call returns, so the row is caught while the
        // picture's corner is showing.
        if (m.Pixel(0, 0) == test::HighScorePictureColour)
            shown = m.TextAt(12, 11, 20);
    };
    m.Type("h");
    EXPECT_EQ(ShowHighScores(g), Screen::Continue);
    EXPECT_EQ(shown, " 3  A,3       8000  ");
    EXPECT_EQ(m.File("hiscrs.pnt"), odd);
    EXPECT_EQ(g.HighScores.HighScoreName, rows);
    EXPECT_EQ(m.Pixel(105, 55), test::BrickColour(1, 1)); // the board is back
    // With no lives left the same screen leads to a new game instead of back into play.
    g.Lives = 0;
    m.Mouse(0, 0, 1);
    EXPECT_EQ(ShowHighScores(g), Screen::NewGame);
}

TEST(ShowHighScores, AKeyFadesOutAButtonLeavesAtOnce)
{
    for (const bool key : {true, false}) {
        ScreenMachine m;
        m.Limit(1000);
        if (key)
            m.Type("k");
        else
            m.Mouse(0, 0, 2);
        // Counted from here, a key costs about 17 + 63 = 80 frames and a button about 17, so a
        // limit of 70 tells the two apart.
        const uint64_t start = m.pc.FrameCount();
        EXPECT_EQ(ShowHighScores(m.g()), Screen::Continue);
        // The fade in from white takes 17 frames, the fade out 63 more.
        EXPECT_EQ(m.pc.FrameCount() - start > 70, key);
    }
}

// A save folder whose table cannot be replaced is only read (the host found it at start-up): looking at
// the table and entering a name go on, the scores last for the run, and the file stays as it was.
TEST(UpdateHighScores, ATableThatCannotBeReplacedKeepsTheScoresForTheRun)
{
    struct Case
    {
        const char* kind;
        std::function<void(const std::filesystem::path& table, const std::string& text)> put;
        bool readsIt; // the table shown at first is the save folder's, not the starting one
    };
    const Case cases[] = {
        {"write-protected",
         [](const auto& t, const auto& text) {
             std::ofstream(t, std::ios::binary) << text;
             std::filesystem::permissions(t, std::filesystem::perms(0444));
         },
         true},
        {"a link",
         [](const auto& t, const auto& text) {
             // The link's target lies in the save folder too, so this case leaves two names there,
             // which is why the count below allows two.
             std::ofstream(t.string() + ".elsewhere", std::ios::binary) << text;
             std::filesystem::create_symlink(t.string() + ".elsewhere", t);
         },
         true},
        {"a FIFO", [](const auto& t, const auto&) { mkfifo(t.c_str(), 0644); }, false},
        {"a folder", [](const auto& t, const auto&) { std::filesystem::create_directory(t); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto save = test::FreshFolder();
        std::string players = TableText(StandardRows());
        // The changed first name shows which table was read: ME comes from the save folder, A1
        // from the starting table.
        players.replace(players.find("A1"), 2, "ME");
        c.put(save / "hiscrs.pnt", players);
        MachineConfig config;
        config.saveDir = save;
        // Set by hand here, in place of the host's own finding at start-up.
        config.saveReadOnly = true;
        ScreenMachine m(config);
        EXPECT_EQ(Update(m, 0)[0].first, c.readsIt ? "ME" : "A1") << "looking at the table";
        // All three runs share one machine, so BOB can still be there in the third only because
        // the run keeps its own table.
        EXPECT_EQ(Update(m, 5500, "bob\r")[5].first, "BOB") << "entering a name";
        EXPECT_EQ(Update(m, 0)[5].first, "BOB") << "the score lasts for the run";
        // A FIFO or a folder has no text to compare, and opening a FIFO with no writer would
        // block. For the link, this reads the file it points to.
        if (c.readsIt) {
            EXPECT_EQ(test::ReadAll(save / "hiscrs.pnt"), players);
        }
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(save))
            names.push_back(e.path().filename().string());
        EXPECT_LE(names.size(), 2u) << "no temporary left";
        std::filesystem::remove_all(save);
    }
}

} // namespace
} // namespace blx
