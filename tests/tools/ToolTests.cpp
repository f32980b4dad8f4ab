// The author tools and formats: round trips, and clean refusals of broken input.
#include "Formats.h"
#include "LevelText.h"
#include "formats/IntroScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace blxkit;

namespace {

// Checks the level, picture and palette formats by calling the blxkit functions in this process,
// and the built programs by running them through the shell. The fixture gives a test its own
// folder: it writes input there, runs a command, then looks at the exit code, the two captured
// streams and the files that appeared. A further run replaces both captured streams, so text
// needed later must be copied or written to a file first. Refusal tests compare parts of the
// messages, which makes the wording, the file name and the line number part of what the tools must
// keep.
const std::string Bin = BLX_TOOLS_BIN_DIR;

// A fresh folder for one test, removed afterwards.
class ToolFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable
        // array and not a string literal. The folder's path is taken from it only after the call
        // succeeded.
        char pattern[] = "/tmp/blxtoolsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // With an error code passed in, a removal that fails is ignored instead of throwing out of
        // the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before a command is run on it. Binary mode keeps level and picture bytes unchanged.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    bool Exists(const std::string& name) const
    {
        struct stat st;
        return ::stat(Path(name).c_str(), &st) == 0;
    }
    // Runs a command in the folder; returns its exit code and keeps what it wrote to stderr.
    int Run(const std::string& command, const std::string& env = "")
    {
        // The environment assignments stand directly before the command, so they hold for that
        // command alone. The redirections bind to the last command of a pipeline: for "ls one |
        // grep -c tmp" the captured text and the exit code are grep's.
        std::string cmd =
            "cd '" + dir + "' && " + env + " " + command + " >'" + dir + "/.out' 2>'" + dir + "/.err'";
        int status = std::system(cmd.c_str());
        std::ifstream err(dir + "/.err");
        std::stringstream s;
        s << err.rdbuf();
        errors = s.str();
        std::ifstream out(dir + "/.out");
        std::stringstream o;
        o << out.rdbuf();
        output = o.str();
        // The capture files lie in the test's own folder, so they must be gone before FileCount
        // looks for leftovers.
        std::remove((dir + "/.err").c_str());
        std::remove((dir + "/.out").c_str());
        return WEXITSTATUS(status);
    }
    // Nothing but the given files, no temporaries, is left in the folder.
    int FileCount() const
    {
        // -A also lists names that begin with a dot, so a hidden temporary is counted too. A count
        // that can't be parsed gives -1, which equals no real number of files.
        std::string cmd = "ls -A '" + dir + "' | wc -l";
        FILE* p = popen(cmd.c_str(), "r");
        int n = 0;
        if (p) {
            if (std::fscanf(p, "%d", &n) != 1)
                n = -1;
            pclose(p);
        }
        return n;
    }

    std::string dir, errors, output;
};

// A picture with a few blocks of colour and a palette of 6-bit levels.
IndexedImage TestImage(int rows = 200)
{
    IndexedImage img;
    img.width = 320;
    img.height = rows;
    img.pixels.assign(size_t(320 * rows), 0);
    // Blocks of 40 by 25 pixels get the values 0 to 119, and the diagonal adds 200, so high
    // indexes occur too. The cast wraps sums above 255: at x = y = 160 it is 64 + 6 + 200 = 270,
    // stored as 14.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 320; ++x)
            img.pixels[size_t(y * 320 + x)] = uint8_t((x / 40) * 16 + (y / 25) + (x == y ? 200 : 0));
    // Levels start as 6-bit values and are widened, so narrowing them for a palette file loses
    // nothing. Entries 64 apart hold the same colour, since 7 * 64 is a multiple of 64. Indexes 0
    // and 64 are both used in the picture, so a conversion that merged equal colours would fail
    // the pixel comparison.
    for (int i = 0; i < 256; ++i)
        img.palette.push_back({WidenLevel(i % 64), WidenLevel((i * 7) % 64), WidenLevel(63 - i % 64)});
    return img;
}

TEST(Levels, LevelLevelsRoundTripThroughText)
{
    // every field in plain form, then a record with leading zeros, odd blanks and a zero-padded name
    LevelRecord plain =
        ParseLevelText("set 3\nbackground bg07.ark\ncount auto\nmap 31 "
                       "24\n|11223344\n|5555555555555555\n|2222222222222222\n|3333333333333333\nspares\n",
                       "a");
    LevelRecord odd = plain;
    // These eight characters replace the first brick's entry: x "031", y "024", type 1, hard flag
    // 0. The numbers are ordinary, but their leading zeros must survive the text form.
    std::string raw = "031024"
                      "10";
    std::copy(raw.begin(), raw.end(), odd.bytes.begin());
    odd.bytes[400] = '0';
    // Adding the zero as a character keeps it in the string, where a literal's end would be lost.
    // With it the name fills its field of eight bytes exactly, and BackgroundName must still give
    // it back without the zero.
    std::string name = std::string("abc.ark") + '\0';
    std::copy(name.begin(), name.end(), odd.bytes.begin() + 402);
    for (const LevelRecord& l : {plain, odd}) {
        std::string text = FormatLevelText(l);
        // Whole records are compared byte for byte, not by their decoded values, so a change of
        // padding alone already fails.
        EXPECT_EQ(ParseLevelText(text, "t").bytes, l.bytes) << text;
    }
    // The map's rows hold 4 + 8 + 8 + 8 bricks, two characters each, and "count auto" has to come
    // to 28.
    EXPECT_EQ(plain.Count(), 28);
    EXPECT_EQ(odd.BrickX(1), 31);
    EXPECT_EQ(odd.BackgroundName(), "abc.ark");
}

TEST(Levels, BrokenTextIsRefusedWithItsLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // A fault in a line is reported with that line's number, counted from 1. A fault of the whole
    // text, such as too few bricks or no set line, has only the file's name.
    const Case cases[] = {
        {"set 1\nbackground bg01.ark\ncount 3\nbrick 1 2 3\n", "lv.txt:4: 'brick' takes 4 values"},
        {"set 1\nbackground bg01.ark\ncount x\n", "lv.txt:3: count: 'x' is not a whole number"},
        {"set 10\n", "lv.txt:1: set: 10 does not fit in 1 characters"},
        {"set 1\nbackground averylongname.ark\n",
         "lv.txt:2: background: 'averylongname.ark' is longer than 8"},
        {"set 1\nwall 3\n", "lv.txt:2: unknown line 'wall'"},
        {"set 1\nmap 31 24\n|1.\n", "lv.txt:3: map: a brick is two equal characters"},
        {"set 1\nmap 31 24\n|zz\n", "lv.txt:3: map: unknown brick 'z'"},
        {"|11\n", "lv.txt:1: a map line needs a map line before it"},
        {"set 1\nbrick \"12\" 1 1 0\n", "lv.txt:2: brick x: a quoted field must be exactly 3"},
        {"set 1\nbrick \"12\n", "lv.txt:2: unclosed quote"},
        {"set 1\nbackground b.ark\ncount 1\nbrick 30 30 1 0\n", "lv.txt: 1 of 50 bricks"},
        {"background b.ark\ncount 1\n", "lv.txt: missing set line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseLevelText(c.text, "lv.txt");
            ADD_FAILURE() << "accepted";
        } catch (const ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A level of 50 entries from a map and extra lines, checked by the rules the shipped levels follow.
TEST(Levels, CheckerFindsWhatWouldBreakTheGame)
{
    // The closing "spares" line fills the record up to its 50 entries, so a body lists only the
    // bricks it is about: 24 mapped bricks leave 26 spares.
    auto level = [](const std::string& body) {
        return ParseLevelText("set 1\nbackground bg01.ark\ncount auto\n" + body + "spares\n", "c");
    };
    // This layout must pass without a problem. Most cases below are this layout plus one brick, so
    // what they report comes from that brick.
    EXPECT_TRUE(
        CheckLevel(level("map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\n")).empty());
    struct Case
    {
        std::string body;
        const char* problem;
    };
    // The edge cases follow from a brick's width of 20 pixels: at x 301 it would end at 321, past
    // a screen 320 wide, and at x 35 it covers part of brick 1, which starts at 31.
    const Case cases[] = {
        {"map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\nbrick 35 24 1 0\n",
         "overlaps brick 1"},
        {"map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\nbrick 60 60 7 0\n",
         "type 7 is not 1..6"},
        {"map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\nbrick 230 96 1 1\n",
         "over the life icons"},
        {"map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\nbrick 190 60 1 0\n",
         "not inside the play field"},
        {"map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\nbrick 301 60 1 0\n",
         "not wholly on the screen"},
        {"map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\nbrick 60 60 1 2\n",
         "hard flag 2"},
        {"map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\nbrick 60 147 6 1\n",
         "steel less than 24 pixels above the paddle's row"},
        // a breakable brick boxed in by unbreakable ones on every side
        {"map 31 24\n|1111111111111111\n|2222222222222222\nmap 81 60\n|######\n|##11##\n|######\n",
         "walled in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // One bad brick may break several rules, so the problems are joined and the expected one
        // may stand anywhere among them.
        std::string all;
        for (const auto& p : CheckLevel(level(c.body)))
            all += p + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
    LevelRecord wrongCount = level("map 31 24\n|1111111111111111\n|2222222222222222\n|3333333333333333\n");
    // The count is two characters at offset 400, after the 50 entries of 8 bytes, padded with a
    // blank. The map still has 24 breakable bricks, and the mismatch must be the first problem
    // listed.
    wrongCount.bytes[400] = ' ';
    wrongCount.bytes[401] = '9';
    EXPECT_EQ(CheckLevel(wrongCount).front(), "count 9 but 24 breakable bricks in reach");
}

TEST(Pictures, BrokenFilesAreRefused)
{
    Picture p;
    Bytes good = EncodeArk(p);
    struct Case
    {
        Bytes file;
        const char* message;
    };
    Bytes badSegment = good, shortFile(good.begin(), good.begin() + 1000), oddLength = good;
    badSegment[2] = 0xB8;
    // Byte 5 is the low byte of the length. With 0x21 the length is odd, and no multiple of 320
    // is.
    oddLength[5] = 0x21; // a length that is no whole number of rows
    const Case cases[] = {{Bytes(3, 0), "shorter than its 7-byte header"},
                          {badSegment, "does not load at the start of video memory"},
                          {shortFile, "truncated"},
                          {oddLength, "not a whole number of 320-pixel rows"}};
    for (const auto& c : cases) {
        try {
            DecodeArk(c.file, "x.ark");
            ADD_FAILURE() << c.message;
        } catch (const ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // A search that may only match at position 0 is a test for the prefix: the message
            // must begin with the file's name.
            EXPECT_EQ(std::string(e.what()).rfind("x.ark: ", 0), 0u);
        }
    }
    Bytes palette(768, 10);
    // 64 is the first value above the 6-bit range 0..63. The other bytes are valid, so this one
    // alone must cause the refusal.
    palette[100] = 64;
    EXPECT_THROW(DecodePalette(palette, "p.hok"), ToolError);
    EXPECT_THROW(DecodePalette(Bytes(700, 0), "p.hok"), ToolError);
}

TEST(Pictures, SixBitLevelsRoundTripThroughEightBits)
{
    // Only this direction can be exact, as 256 byte values don't fit into 64 levels. The palette
    // comparison after the PNG round trip depends on it.
    for (int v = 0; v < 64; ++v)
        EXPECT_EQ(NarrowLevel(WidenLevel(v)), v);
}

TEST_F(ToolFolder, PngToPictureToPngKeepsEveryPixelAndColour)
{
    IndexedImage img = TestImage();
    WritePng(Path("in.png"), img);
    ASSERT_EQ(Run(Bin + "/blxtool png2ark in.png pic.ark pic.hok"), 0) << errors;
    ASSERT_EQ(Run(Bin + "/blxtool ark2png pic.ark pic.hok out.png"), 0) << errors;
    IndexedImage back = ReadIndexedPng(Path("out.png"));
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 200);
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_EQ(back.palette, img.palette);
    // and the picture file itself is what the game loads
    Picture p = ReadArk(Path("pic.ark"));
    // Off the diagonal, at column 41 and row 26, the value is 1 * 16 + 1 = 17. Reading it through
    // At also shows that rows and columns aren't swapped.
    EXPECT_EQ(p.At(41, 26), img.pixels[26 * 320 + 41]);
    EXPECT_EQ(ReadFile(Path("pic.ark")).size(), 64007u);
}

TEST_F(ToolFolder, TextToLevelToTextToLevelIsExact)
{
    Write("a.txt",
          "# a level\nset 2\nbackground bg03.ark\ncount auto\nmap 31 24\n|1122..33\n|>#\nbrick 60 80 4 0\n"
          "map 41 100\n|  5566\n|1111111111111111\nspares\n");
    // The refused text is then overwritten under the same name, so the level made next comes from
    // the corrected one.
    ASSERT_NE(Run(Bin + "/blxtool txt2lev a.txt"), 0); // "|>#" is no brick
    Write("a.txt",
          "# a level\nset 2\nbackground bg03.ark\ncount auto\nmap 31 24\n|1122..33\n|.##\nbrick 60 80 4 0\n"
          "map 41 100\n|  5566\n|1111111111111111\n|2222222222222222\nspares\n");
    // Without a second name the level is named after the text, a.txt giving a.LEV, while lev2txt
    // below prints to stdout.
    ASSERT_EQ(Run(Bin + "/blxtool txt2lev a.txt"), 0) << errors;
    ASSERT_TRUE(Exists("a.LEV"));
    // 50 entries of 8 bytes, 2 for the count, 8 for the background and 1 for the set make 411.
    EXPECT_EQ(ReadFile(Path("a.LEV")).size(), 411u);
    ASSERT_EQ(Run(Bin + "/blxtool lev2txt a.LEV"), 0) << errors;
    Write("b.txt", output);
    ASSERT_EQ(Run(Bin + "/blxtool txt2lev b.txt c.LEV"), 0) << errors;
    EXPECT_EQ(ReadFile(Path("a.LEV")), ReadFile(Path("c.LEV")));
    LevelRecord l = ReadLevel(Path("c.LEV"));
    // Breakable bricks: 3 in the first row, 1 from the brick line, then 2 + 8 + 8 from the second
    // map. The "##" brick is unbreakable and not counted.
    EXPECT_EQ(l.Count(), 22);
    // One map character is half a brick, 10 pixels, so the single dot moves the fourth brick from
    // x 31 to 41.
    EXPECT_EQ(l.BrickX(4), 41);
    EXPECT_EQ(l.BrickHard(4), 1);
}

// The game plays record 1 of a longer file, so the tools read the same record from it.
TEST_F(ToolFolder, ALongerLevelFileIsReadAsItsFirstRecord)
{
    Write("a.txt", "set 2\nbackground bg03.ark\ncount auto\nmap 31 "
                   "24\n|1111222233334444\n|5555666611112222\n|3333444455556666\n"
                   "spares\n");
    ASSERT_EQ(Run(Bin + "/blxtool txt2lev a.txt"), 0) << errors;
    const Bytes record = ReadFile(Path("a.LEV"));
    // One extra byte makes 412, which must be accepted. A file shorter than 411 bytes is refused,
    // as the test of broken input shows.
    Write("long.LEV", std::string(record.begin(), record.end()) + "\x1a");
    ASSERT_EQ(Run(Bin + "/blxtool lev2txt a.LEV"), 0) << errors;
    const std::string text = output;
    EXPECT_EQ(Run(Bin + "/blxtool lev2txt long.LEV"), 0) << errors;
    EXPECT_EQ(output, text);
    EXPECT_EQ(Run(Bin + "/blxtool check a.LEV"), 0) << output << errors;
    EXPECT_EQ(Run(Bin + "/blxtool check long.LEV"), 0) << output << errors;
}

TEST_F(ToolFolder, BrokenInputGetsOneLineAndLeavesNothing)
{
    Write("bad.png", "not a png at all");
    Write("short.LEV", std::string(100, ' '));
    Write("bad.txt", "set 1\nbackground bg01.ark\ncount 3\nbrick 1 2\n");
    IndexedImage small = TestImage();
    small.width = 100;
    // The pixels are cut to match the new width, so the PNG itself is well formed and only its
    // width can be refused.
    small.pixels.resize(100 * 200);
    WritePng(Path("small.png"), small);
    struct Case
    {
        std::string args;
        std::string message;
    };
    // No pal.hok exists in this folder, so the ark2png case also shows that the picture is
    // examined before the palette is opened.
    const Case cases[] = {
        {"png2ark bad.png out.ark out.hok", "bad.png: not a PNG file"},
        {"png2ark small.png out.ark", "small.png: a picture is 320 pixels wide"},
        {"png2ark missing.png out.ark", "missing.png: cannot open"},
        {"ark2png short.LEV pal.hok out.png", "short.LEV: not a screen image"},
        {"lev2txt short.LEV", "short.LEV: not a level file (100 bytes, 411 expected)"},
        {"txt2lev bad.txt out.LEV", "bad.txt:4: 'brick' takes 4 values"},
        {"levpng short.LEV out.png", "short.LEV: not a level file"},
        {"sheet out.png --data nowhere", "pal.hok: cannot open"},
        {"sheet out.png --levels 60-41", "--levels takes FIRST-LAST within 1..100"},
        {"frobnicate", "usage: blxtool"},
    };
    // Counted after the inputs are written, so a higher number later means that a refused command
    // left output or a temporary behind.
    int before = FileCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_NE(Run(Bin + "/blxtool " + c.args), 0);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // The usage text takes seven lines. Every other refusal must be exactly one.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.args == "frobnicate" ? 7 : 1) << errors;
        EXPECT_EQ(FileCount(), before) << "a file was left behind";
    }
}

TEST_F(ToolFolder, IntroPlayerChecksItsScriptWithoutAWindow)
{
    ASSERT_EQ(Run(Bin + "/blxdata data"), 0) << errors;
    // From here on the helpers work inside the built data set, so the scripts can name its
    // pictures plainly and the player finds them.
    dir += "/data";
    EXPECT_EQ(Run(Bin + "/aaplay intro.scr", "BLX_HEADLESS=1"), 0) << errors;
    EXPECT_TRUE(errors.empty());
    struct Case
    {
        std::string script;
        std::string args;
        std::string message;
    };
    // An empty script means that no x.scr is written for the case. "../data/intro.scr" leads to a
    // file that exists, so it is refused for the form of its name, and L001.LEV exists as well but
    // holds a level instead of a picture.
    const Case cases[] = {
        {"", "missing.scr", "missing.scr: cannot open"},
        {"", "../data/intro.scr", "only a plain file name"},
        {"hello\n", "x.scr", "x.scr:1: not an intro script"},
        {"BLXINTRO 1\nfadein 10\n", "x.scr", "x.scr:2: a fade needs a picture before it"},
        {"BLXINTRO 1\npicture none.ark pal.hok\n", "x.scr", "none.ark: cannot open"},
        {"BLXINTRO 1\npicture ../title.ark pal.hok\n", "x.scr", "x.scr:2: picture: names must be plain"},
        {"BLXINTRO 1\npicture title.ark pal.hok\nwait forever\n", "x.scr", "x.scr:3: wait takes a number"},
        {"BLXINTRO 1\npicture L001.LEV pal.hok\n", "x.scr", "L001.LEV: not a screen image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        if (!c.script.empty())
            Write("x.scr", c.script);
        EXPECT_NE(Run(Bin + "/aaplay " + c.args, "BLX_HEADLESS=1"), 0);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

TEST_F(ToolFolder, DataBuilderWritesTheSameBytesAndKeepsNoTemporaries)
{
    ASSERT_EQ(Run(Bin + "/blxdata one"), 0) << errors;
    ASSERT_EQ(Run(Bin + "/blxdata two"), 0) << errors;
    EXPECT_EQ(Run("diff -r one two"), 0) << output;
    // grep exits with 1 when no line matches, so 1 is the wanted result here, and the printed
    // count must be 0.
    EXPECT_EQ(Run("ls one | grep -c tmp"), 1) << "no temporary file is left";
    EXPECT_EQ(output, "0\n");
    ASSERT_EQ(Run(Bin + "/blxtool levpng one/L010.LEV l10.png"), 0) << errors;
    IndexedImage img = ReadIndexedPng(Path("l10.png"));
    EXPECT_EQ(img.width, 320);
    ASSERT_EQ(Run(Bin + "/blxtool sheet sheet.png --data one"), 0) << errors;
    // levels 41..100 alone: six rows of ten, no screens after them
    ASSERT_EQ(Run(Bin + "/blxtool sheet late.png --data one --levels 41-100"), 0) << errors;
    auto size = [&](const char* name) {
        const Bytes b = ReadFile(Path(name));
        // PNG stores its numbers with the high byte first. The 8-byte signature and the header
        // chunk's length and type, 4 bytes each, put the width at offset 16 and the height at 20.
        auto word = [&](size_t at) {
            return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        };
        return std::pair<int, int>{word(16), word(20)}; // the header's width and height
    };
    EXPECT_EQ(size("late.png").first, size("sheet.png").first);
    // Six rows of 114 pixels and 8 more make 692. A sheet that still added the other screens would
    // be taller.
    EXPECT_EQ(size("late.png").second, 6 * 114 + 8);
}

} // namespace
