// The shipped data set: every level valid, every file in its format, nothing of the hidden codes.
#include "DataSet.h"
#include "Formats.h"
#include "LevelText.h"
#include "formats/IntroScript.h"
#include "formats/PlayField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <iterator>
#include <map>
#include <set>
#include <vector>

using namespace blxkit;

namespace {

// The data set is made once for all tests of this file.
const std::map<std::string, Bytes>& Data()
{
    // Made at the first call and not at program start. The reference stays valid for the rest of
    // the run, so tests may keep references to its entries.
    static const std::map<std::string, Bytes> data = blxdata::MakeDataSet(BLX_ASSETS_DIR);
    return data;
}

std::string LevelName(int n)
{
    char name[16];
    // Three digits with leading zeros: 7 gives L007.LEV and 100 gives L100.LEV.
    std::snprintf(name, sizeof name, "L%03d.LEV", n);
    return name;
}

TEST(ShippedLevels, EveryLevelIsValid)
{
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(LevelName(n));
        // Data().at throws for a name that is not in the set, so a missing level fails the test
        // too.
        LevelRecord l = DecodeLevel(Data().at(LevelName(n)), LevelName(n));
        std::vector<std::string> problems = CheckLevel(l);
        for (const auto& p : problems)
            ADD_FAILURE() << p;
        // Checked here because CheckLevel is given the record alone and not the data set the
        // background must be in.
        EXPECT_TRUE(Data().count(l.BackgroundName()))
            << "background " << l.BackgroundName() << " is not shipped";
    }
}

TEST(ShippedLevels, UseEverySetAndBackgroundWithDifferentLayouts)
{
    std::set<int> sets;
    std::set<std::string> backgrounds;
    std::set<std::string> layouts;
    for (int n = 1; n <= 100; ++n) {
        LevelRecord l = DecodeLevel(Data().at(LevelName(n)), LevelName(n));
        sets.insert(l.Set());
        backgrounds.insert(l.BackgroundName());
        // The first 400 bytes stand for the layout, so two levels that differ only after them
        // count as the same and leave fewer than 100 entries.
        layouts.insert(std::string(l.bytes.begin(), l.bytes.begin() + 400));
    }
    EXPECT_EQ(sets.size(), 10u);
    EXPECT_GE(backgrounds.size(), 10u);
    EXPECT_EQ(layouts.size(), 100u);
}

TEST(ShippedLevels, LaterLevelsHaveMoreUnbreakableBricks)
{
    // Counts the hard bricks of levels `from` to `to`, both included, leaving out those at
    // UnreachableLeft or beyond, which the ball does not reach.
    auto hardIn = [](int from, int to) {
        int hard = 0;
        for (int n = from; n <= to; ++n) {
            LevelRecord l = DecodeLevel(Data().at(LevelName(n)), LevelName(n));
            for (int i = 1; i <= LevelBricks; ++i)
                hard += l.BrickX(i) < UnreachableLeft && l.BrickHard(i) == 1;
        }
        return hard;
    };
    EXPECT_EQ(hardIn(1, 9), 0);
    // The totals of whole thirds are compared, so a single level may have fewer hard bricks than
    // an earlier one. The last third holds 34 levels, the others 33.
    EXPECT_LT(hardIn(1, 33), hardIn(34, 66));
    EXPECT_LT(hardIn(34, 66), hardIn(67, 100));
}

// The bricks of a level that the ball can reach, as their places.
std::set<std::pair<int, int>> FieldPlaces(const LevelRecord& l)
{
    // Only positions are kept, so levels that differ just in brick types or hardness have equal
    // places. Brick numbers start at 1.
    std::set<std::pair<int, int>> places;
    for (int i = 1; i <= LevelBricks; ++i)
        if (l.BrickX(i) < UnreachableLeft)
            places.insert({l.BrickX(i), l.BrickY(i)});
    return places;
}

// How many brick places the field of one level has and the other has not, or the other way.
size_t PlacesApart(const LevelRecord& a, const LevelRecord& b)
{
    const auto pa = FieldPlaces(a), pb = FieldPlaces(b);
    std::vector<std::pair<int, int>> differ;
    std::set_symmetric_difference(pa.begin(), pa.end(), pb.begin(), pb.end(), std::back_inserter(differ));
    return differ.size();
}

// The area in pixels of the box around a level's breakable bricks in the field: the size of its picture.
int PictureArea(const LevelRecord& l)
{
    int left = 320, right = 0, top = 200, bottom = 0;
    for (int i = 1; i <= LevelBricks; ++i)
        if (l.BrickX(i) < UnreachableLeft && l.BrickHard(i) == 0) {
            left = std::min(left, l.BrickX(i)), right = std::max(right, l.BrickX(i) + blx::BrickWidth);
            top = std::min(top, l.BrickY(i)), bottom = std::max(bottom, l.BrickY(i) + blx::BrickHeight);
        }
    return right > left ? (right - left) * (bottom - top) : 0;
}

TEST(ShippedLevels, NoTwoLevelsShareALayoutAndMilestonesDifferByMany)
{
    std::vector<LevelRecord> levels;
    for (int n = 1; n <= 100; ++n)
        levels.push_back(DecodeLevel(Data().at(LevelName(n)), LevelName(n)));
    auto level = [&](int n) -> const LevelRecord& { return levels[size_t(n - 1)]; };
    // a level is no near copy of another: their bricks differ in at least 10 places
    for (int a = 1; a <= 100; ++a)
        for (int b = a + 1; b <= 100; ++b)
            EXPECT_GE(PlacesApart(level(a), level(b)), 10u) << "levels " << a << " and " << b;
    // every tenth level is an event of its own: two of them differ in at least 16 brick places, and
    // their background is one that no other level shows
    std::set<std::string> ordinary;
    for (int n = 1; n <= 100; ++n)
        if (n % 10 != 0)
            ordinary.insert(level(n).BackgroundName());
    for (int a = 10; a <= 100; a += 10) {
        EXPECT_FALSE(ordinary.count(level(a).BackgroundName()))
            << "milestone " << a << " shows " << level(a).BackgroundName() << " as an ordinary level does";
        // and a larger picture than most of its block
        std::vector<int> areas;
        for (int n = a - 9; n <= a; ++n)
            areas.push_back(PictureArea(level(n)));
        std::sort(areas.begin(), areas.end());
        EXPECT_GT(2 * PictureArea(level(a)), areas[4] + areas[5]) << "milestone " << a << "'s picture";
        for (int b = a + 10; b <= 100; b += 10) {
            EXPECT_GE(PlacesApart(level(a), level(b)), 16u) << "milestones " << a << " and " << b;
            EXPECT_FALSE(level(a).Set() == level(b).Set() &&
                         level(a).BackgroundName() == level(b).BackgroundName())
                << "milestones " << a << " and " << b << " share their brick set and background";
        }
    }
}

// The subject a level's source names on its first line: "# Level N: [milestone N: ]subject".
std::string Subject(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "/levels/L%03d.txt", n);
    Bytes b = ReadFile(std::string(BLX_ASSETS_DIR) + name);
    std::string text(b.begin(), b.end());
    std::string first = text.substr(0, text.find('\n'));
    std::string subject = first.substr(first.find(':') + 1);
    if (subject.rfind(" milestone ", 0) == 0)
        subject = subject.substr(subject.find(':') + 1);
    return subject.substr(subject.find_first_not_of(' '));
}

TEST(ShippedLevels, EveryLevelHasASubjectOfItsOwn)
{
    std::map<std::string, int> subjects;
    for (int n = 1; n <= 100; ++n) {
        auto [at, fresh] = subjects.insert({Subject(n), n});
        EXPECT_TRUE(fresh) << "levels " << at->second << " and " << n << " both show " << at->first;
    }
    EXPECT_EQ(Subject(50), "treasure chest");
}

TEST(ShippedLevels, LaterLevelsAreDenserAndParkTheirSpares)
{
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(LevelName(n));
        LevelRecord l = DecodeLevel(Data().at(LevelName(n)), LevelName(n));
        int spares = 0;
        for (int i = 1; i <= LevelBricks; ++i) {
            // Bricks left of UnreachableLeft are in play. All others are spares, which must lie on
            // one spot and have one type, since they show as the legend's brick.
            if (l.BrickX(i) < UnreachableLeft)
                continue;
            ++spares;
            // parked on the panel's legend of the steel brick
            EXPECT_EQ(l.BrickX(i), 252);
            EXPECT_EQ(l.BrickY(i), 140);
            EXPECT_EQ(l.BrickType(i), 6);
        }
        EXPECT_GE(spares, 1) << "the legend's socket would stay empty";
        // From level 41 on, at least 33 bricks must be both within reach and breakable.
        if (n > 40) {
            EXPECT_GE(ReachableBreakable(l), 33) << "the second half is denser than the first";
        }
    }
}

TEST(ShippedData, PicturesAndPalettesHaveTheirFormats)
{
    const char* screens[] = {"set1.ark", "title.ark",  "options.ark", "hiscrs.ark", "over.ark",
                             "end.ark",  "bg01.ark",   "bg02.ark",    "bg03.ark",   "bg04.ark",
                             "bg05.ark", "bg06.ark",   "bg07.ark",    "bg08.ark",   "bg09.ark",
                             "bg10.ark", "intro1.ark", "intro2.ark"};
    for (const char* s : screens) {
        SCOPED_TRACE(s);
        const Bytes& b = Data().at(s);
        // A 7-byte header and one byte for each of 320 by 200 pixels.
        ASSERT_EQ(b.size(), 7u + 64000u);
        EXPECT_EQ(b[0], 0xFD);
        EXPECT_EQ(DecodeArk(b, s).rows, 200);
    }
    // The font has the same format with fewer rows: 16, enough for two lines of glyphs 8 pixels
    // high.
    Picture font = DecodeArk(Data().at("lemfont.fnt"), "lemfont.fnt");
    EXPECT_EQ(font.rows, 16);
    for (const char* p : {"pal.hok", "title.hok", "over.hok", "end.hok", "intro1.hok", "intro2.hok"}) {
        SCOPED_TRACE(p);
        // 256 colours of three bytes each.
        EXPECT_EQ(Data().at(p).size(), 768u);
        // Called for its check alone; the decoded palette is not used.
        DecodePalette(Data().at(p), p); // levels within 0..63
    }
}

// Facts the game's code relies on in the shared palette and the screens drawn under it.
TEST(ShippedData, ScreensKeepTheirPlacesFree)
{
    Picture options = DecodeArk(Data().at("options.ark"), "options.ark");
    // circles, picture, ball, paddle and stars move over colour 6
    for (int y = 112; y <= 173; ++y)
        for (int x = 1; x <= 319; ++x)
            ASSERT_EQ(options.At(x, y), 6) << x << "," << y;
    // the circles (centres x 30 and 290, radius 81) reach x 112 and 208 at most; the picture's block
    // is cleared only where it is captured
    for (int y = 0; y <= 70; ++y) {
        for (int x = 0; x <= 319; ++x) {
            // The left circle ends at 30 + 81 = 111 and the right one begins at 290 - 81 = 209, so
            // the limits leave a column to spare. In the shaft, rows 30 to 60 are exempt because
            // the picture stands there.
            bool circles = x <= 112 || x >= 208, shaft = x >= 143 && x <= 177 && (y < 30 || y > 60);
            if (circles || shaft) {
                ASSERT_EQ(options.At(x, y), 6) << x << "," << y;
            }
        }
    }
    // the texts of row 13 are printed on colour 0
    for (int y = 96; y <= 103; ++y)
        for (int x : {48, 71, 128, 191, 240, 287})
            EXPECT_EQ(options.At(x, y), 0);
    Picture title = DecodeArk(Data().at("title.ark"), "title.ark");
    // The pointer is cut from the title's top left corner, 9 by 12 pixels. More than 30 of the 108
    // must be set, as colour 0 does not show in an exclusive-or.
    int pointerPixels = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 9; ++x)
            pointerPixels += title.At(x, y) != 0;
    EXPECT_GT(pointerPixels, 30);
    // The pixel just right of the pointer's block is black.
    EXPECT_EQ(title.At(9, 0), 0);
    Picture scores = DecodeArk(Data().at("hiscrs.ark"), "hiscrs.ark");
    // The area is 160 by 80 pixels, room for ten lines of twenty characters of 8 by 8.
    for (int y = 72; y <= 151; ++y)
        for (int x = 80; x <= 239; ++x)
            ASSERT_EQ(scores.At(x, y), 0);
    Palette play = DecodePalette(Data().at("pal.hok"), "pal.hok");
    EXPECT_EQ(play.rgb[0], (std::array<uint8_t, 3>{0, 0, 0}));
    for (int i = 16; i <= 41; ++i) {
        const auto& c = play.rgb[size_t(i)];
        // Levels go up to 63. The brightest of the three parts decides, so a pure red or blue of
        // 50 passes.
        EXPECT_GE(std::max({c[0], c[1], c[2]}), 50) << "score colour " << i << " must read on black";
    }
}

// Every colour a picture uses is one its palette sets: no text or shape drawn in an entry left black.
// Colour 0 is black on purpose; the title's 128..255 are the pointer's inverses.
TEST(ShippedData, EveryColourAPictureUsesIsSetInItsPalette)
{
    // Each picture is paired with the palette it is shown under; a new picture needs a line here
    // to be covered.
    const std::pair<const char*, const char*> pairs[] = {
        {"set1.ark", "pal.hok"},      {"options.ark", "pal.hok"}, {"hiscrs.ark", "pal.hok"},
        {"bg01.ark", "pal.hok"},      {"bg02.ark", "pal.hok"},    {"bg03.ark", "pal.hok"},
        {"bg04.ark", "pal.hok"},      {"bg05.ark", "pal.hok"},    {"bg06.ark", "pal.hok"},
        {"bg07.ark", "pal.hok"},      {"bg08.ark", "pal.hok"},    {"bg09.ark", "pal.hok"},
        {"bg10.ark", "pal.hok"},      {"title.ark", "title.hok"}, {"lemfont.fnt", "title.hok"},
        {"over.ark", "over.hok"},     {"end.ark", "end.hok"},     {"intro1.ark", "intro1.hok"},
        {"intro2.ark", "intro2.hok"},
    };
    for (const auto& [picture, palette] : pairs) {
        SCOPED_TRACE(std::string(picture) + " under " + palette);
        Picture pic = DecodeArk(Data().at(picture), picture);
        Palette pal = DecodePalette(Data().at(palette), palette);
        // A set reports each missing colour once, however many pixels use it.
        std::set<int> unset;
        // The height comes from the picture because the font has 16 rows and not 200.
        for (int y = 0; y < pic.rows; ++y)
            for (int x = 0; x < 320; ++x) {
                int c = pic.At(x, y);
                const auto& rgb = pal.rgb[size_t(c)];
                if (c != 0 && rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0)
                    unset.insert(c);
            }
        for (int c : unset)
            ADD_FAILURE() << "colour " << c << " is used but black in the palette";
    }
    // what the game itself prints: the high-score table in 255, score and level in 16..41 (above)
    Palette play = DecodePalette(Data().at("pal.hok"), "pal.hok");
    EXPECT_GE(std::max({play.rgb[255][0], play.rgb[255][1], play.rgb[255][2]}), 50);
}

TEST(ShippedData, BackgroundsShowTheScoreFieldsTokenSlotsAndFloor)
{
    for (int k = 1; k <= 10; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "bg%02d.ark", k);
        SCOPED_TRACE(name);
        Picture bg = DecodeArk(Data().at(name), name);
        // The top text line, 8 pixels high: x 56 to 95 has room for five characters and x 160 to
        // 183 for three. A background drawn into either place would show around the digits.
        for (int y = 0; y <= 7; ++y) {
            for (int x = 56; x <= 95; ++x)
                ASSERT_EQ(bg.At(x, y), 0);
            for (int x = 160; x <= 183; ++x)
                ASSERT_EQ(bg.At(x, y), 0);
        }
        for (int x = 21; x <= 200; ++x)
            ASSERT_EQ(bg.At(x, 190), 0) << "the floor line must show on black";
    }
}

TEST(ShippedData, TextFilesHaveTheirFormats)
{
    const Bytes& spc = Data().at("title.spc");
    std::string text(spc.begin(), spc.end());
    int n = std::atoi(text.c_str());
    EXPECT_GT(n, 3);
    EXPECT_EQ(std::count(text.begin(), text.end(), '"'), 2 * n);
    const Bytes& pnt = Data().at("hiscrs.pnt");
    std::string scores(pnt.begin(), pnt.end());
    EXPECT_EQ(std::count(scores.begin(), scores.end(), '\n'), 30);
    EXPECT_EQ(scores.substr(0, 5), " 1 \r\n");
    const Bytes& scr = Data().at("intro.scr");
    auto steps = blx::ParseIntroScript(std::string(scr.begin(), scr.end()), "intro.scr");
    for (const auto& s : steps)
        if (s.kind == blx::IntroStep::Picture) {
            EXPECT_TRUE(Data().count(s.picture)) << s.picture;
            EXPECT_TRUE(Data().count(s.palette)) << s.palette;
        }
    EXPECT_LE(ScriptFrames(steps), 70 * 8);
}

TEST(ShippedData, HiddenCodesAppearNowhere)
{
    // Only the searched text is turned to capitals, so a needle must be given in capitals. The
    // cast is needed because toupper is undefined for negative values other than EOF.
    auto contains = [](const std::string& hay, const std::string& needle) {
        std::string h = hay;
        for (char& c : h)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return h.find(needle) != std::string::npos;
    };
    // Pictures, palettes and levels are searched as raw bytes along with the texts, so a chance
    // match in pixel data fails as well.
    for (const auto& [name, bytes] : Data()) {
        std::string s(bytes.begin(), bytes.end());
        EXPECT_FALSE(contains(s, "QUIXOTIC")) << name;
        EXPECT_FALSE(contains(s, "ZAP")) << name;
    }
    // The sources are searched too. Subfolders are skipped and not entered, which is why levels is
    // listed by itself.
    std::vector<std::string> dirs = {std::string(BLX_ASSETS_DIR), std::string(BLX_ASSETS_DIR) + "/levels"};
    for (const auto& dir : dirs) {
        DIR* d = opendir(dir.c_str());
        // Stops the test before readdir is given a null folder.
        ASSERT_NE(d, nullptr) << dir;
        while (dirent* e = readdir(d)) {
            std::string path = dir + "/" + e->d_name;
            if (e->d_name[0] == '.' || e->d_type == DT_DIR)
                continue;
            Bytes b = ReadFile(path);
            std::string s(b.begin(), b.end());
            EXPECT_FALSE(contains(s, "QUIXOTIC")) << path;
            EXPECT_FALSE(contains(s, "ZAP")) << path;
        }
        closedir(d);
    }
}

TEST(ShippedData, SameSourcesGiveTheSameBytes)
{
    // Builds the set a second time and compares every name and byte with the one made earlier, so
    // nothing that changes between runs of MakeDataSet, such as a clock or unseeded chance, may
    // enter a file.
    EXPECT_TRUE(blxdata::MakeDataSet(BLX_ASSETS_DIR) == Data());
}

} // namespace
