// Palette files and the effects done on the DAC: levels after each step, restoring, grey levels.
#include "Harness.h"
#include "display/Images.h"
#include "display/Palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace blx {
namespace {

using Rgb = Vga::Rgb;

// A palette file whose entry n holds `entries[n]` where given, else (n & 63, (n * 5) & 63, 0).
std::vector<uint8_t> PaletteFile(const std::vector<std::pair<int, std::array<uint8_t, 3>>>& entries,
                                 size_t size = 768)
{
    std::vector<uint8_t> file(size);
    for (size_t i = 0; i < size; ++i) {
        // Three bytes make one entry, in the order red, green, blue. The pattern gives
        // neighbouring entries different levels, so a shifted read shows.
        const size_t n = i / 3, c = i % 3;
        file[i] = c == 0 ? uint8_t(n & 63) : c == 1 ? uint8_t((n * 5) & 63) : 0;
    }
    for (const auto& [n, rgb] : entries)
        for (size_t c = 0; c < 3; ++c)
            if (size_t(3 * n) + c < size)
                file[size_t(3 * n) + c] = rgb[c];
    return file;
}

// `shown` collects one copy of the DAC for each retrace, so after an effect that waits one frame a
// step, shown[k] holds the levels of step k + 1. Tests that run several effects clear it in
// between.
struct PaletteFixture : ::testing::Test
{
    test::TestMachine m;
    Game& g = m.g();
    std::vector<std::array<Rgb, 256>> shown; // the DAC at the start of every retrace

    void SetUp() override
    {
        // The hook is in place before the mode is set. Tests that fade right after Load still
        // count exactly 63 copies, so neither the mode change nor the loading may let a retrace
        // pass.
        m.host.onRetrace = [this](Pc& pc, uint64_t) { shown.push_back(pc.Video().Dac()); };
        SetGraphicsMode(g);
    }
    void Load(const std::vector<uint8_t>& file)
    {
        m.WriteFile("pal.hok", file);
        // LoadPalette takes the file name from the game state, so the name has to be set before
        // the call.
        g.PaletteFileName = "pal.hok";
        LoadPalette(g);
    }
    // The DAC as it is now, after the effect has returned, whereas `shown` holds what was visible
    // during its waits.
    Rgb Dac(int n) const { return m.pc.Video().Dac()[size_t(n)]; }
};

TEST_F(PaletteFixture, LoadPaletteReadsLevelsUnchangedAndClearsTheScreen)
{
    g.pc.VideoMemory()[1234] = 9;
    Load(PaletteFile({{7, {200, 64, 63}}}, 800)); // levels above 63 kept; bytes past 767 ignored
    EXPECT_EQ(g.pc.VideoMemory()[1234], 0);
    EXPECT_EQ(g.PaletteRed[7], 200);
    EXPECT_EQ(g.PaletteGreen[7], 64);
    EXPECT_EQ(g.PaletteBlue[7], 63);
    EXPECT_EQ(g.PaletteRed[255], 63);
    // 255 * 5 = 1275, and its low six bits are 59.
    EXPECT_EQ(g.PaletteGreen[255], (255 * 5) & 63);
    // The levels are kept twice. The effects can work on one set and get it back from the other,
    // which holds only if both are equal after a load.
    EXPECT_EQ(g.LoadedRed, g.PaletteRed);
    EXPECT_EQ(g.LoadedGreen, g.PaletteGreen);
    EXPECT_EQ(g.LoadedBlue, g.PaletteBlue);
    EXPECT_EQ(g.PaletteRecords[7], (std::array<uint8_t, 3>{200, 64, 63}));
}

TEST_F(PaletteFixture, MissingPaletteIsCreatedEmptyAndGivesBlack)
{
    // A level left from an earlier palette, to show that an empty file sets the entries to 0
    // rather than leaving them alone.
    g.PaletteRed[3] = 40;
    g.PaletteFileName = "title.hok";
    LoadPalette(g);
    // ASSERT, because the next line dereferences the result and must not run when there is no
    // file.
    ASSERT_TRUE(m.pc.Files().Read("title.hok"));
    EXPECT_EQ(m.pc.Files().Read("title.hok")->size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(m.dir / "title.hok")) << "kept in memory without a save folder";
    EXPECT_EQ(g.PaletteRed[3], 0);
}

TEST_F(PaletteFixture, ShortPaletteStopsWithOneLine)
{
    // One byte short, so just the blue of entry 255 is missing. That already stops the program,
    // whereas the empty file of a missing palette is taken as black.
    m.WriteFile("pal.hok", PaletteFile({}, 767));
    g.PaletteFileName = "pal.hok";
    try {
        LoadPalette(g);
        FAIL() << "a palette of 767 bytes was taken";
    } catch (const Fatal& f) {
        EXPECT_STREQ(f.what(), "Input past end of file: pal.hok");
    }
}

TEST_F(PaletteFixture, FadeInFromBlackShowsTheLowerOfStepAndTarget)
{
    Load(PaletteFile({{0, {0, 0, 0}}, {1, {63, 63, 63}}, {2, {10, 40, 63}}, {3, {200, 5, 64}}}));
    FadeInFromBlack(g);
    ASSERT_EQ(shown.size(), 63u);
    struct Case
    {
        int step, entry;
        Rgb expected;
    };
    // A level at step s is the smaller of s and its target: {10, 40, 63} shows {10, 40, 40} at
    // step 40, as red has arrived while blue is still rising. A target of 200 gets no further than
    // 63.
    const Case cases[] = {
        {1, 0, {0, 0, 0}},     {63, 0, {0, 0, 0}},    {1, 1, {1, 1, 1}},     {62, 1, {62, 62, 62}},
        {63, 1, {63, 63, 63}}, {10, 2, {10, 10, 10}}, {40, 2, {10, 40, 40}}, {63, 2, {10, 40, 63}},
        {5, 3, {5, 5, 5}},     {63, 3, {63, 5, 63}}, // never above the step count, so at most 63
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown[size_t(c.step - 1)][size_t(c.entry)], c.expected)
            << "step " << c.step << " entry " << c.entry;
    EXPECT_EQ(g.PaletteRed[3], 200) << "the fade leaves the palette as it was";
}

TEST_F(PaletteFixture, FadeOutToBlackEndsBlackAndRestoresThePalette)
{
    Load(PaletteFile({{1, {63, 63, 63}}, {2, {10, 40, 63}}}));
    FadeInFromBlack(g);
    shown.clear();
    FadeOutToBlack(g);
    ASSERT_EQ(shown.size(), 63u);
    EXPECT_EQ(shown[0][1], (Rgb{62, 62, 62}));
    // The tenth step has taken 10 from each level: 63 becomes 53, 40 becomes 30, and 10 becomes 0,
    // where it stays for the remaining steps.
    EXPECT_EQ(shown[9][2], (Rgb{0, 30, 53}));
    // The DAC stays black although the arrays hold the palette again. Restoring them must not send
    // anything, or the picture would come back after the fade.
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(Dac(n), (Rgb{0, 0, 0})) << n;
    EXPECT_EQ(g.PaletteRed, g.LoadedRed);
    EXPECT_EQ(g.PaletteBlue[2], 63);

    // Because the arrays were restored, fading in again shows the same palette.
    FadeInFromBlack(g);
    EXPECT_EQ(Dac(2), (Rgb{10, 40, 63}));
    EXPECT_EQ(Dac(1), (Rgb{63, 63, 63}));
}

TEST_F(PaletteFixture, FlashToWhiteThenFadeInFromWhiteEndsOnThePalette)
{
    Load(PaletteFile({{1, {0, 0, 0}}, {2, {10, 40, 63}}, {3, {100, 0, 0}}}));
    FlashToWhite(g);
    // Red and green rise by 9 a step, so black needs seven steps, 7 * 9 = 63, and the eighth
    // changes nothing. Blue would reach 70 by then and is held at 63.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0][1], (Rgb{9, 9, 10})) << "blue rises by 10";
    EXPECT_EQ(shown[0][3], (Rgb{63, 9, 10})) << "a level above 63 is clamped at the first step";
    EXPECT_EQ(shown[6][1], (Rgb{63, 63, 63}));
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(Dac(n), (Rgb{63, 63, 63})) << n;
    EXPECT_EQ(g.PaletteRed[3], 100) << "the palette is restored after the flash";

    shown.clear();
    FadeInFromWhite(g);
    ASSERT_EQ(shown.size(), 17u);
    // From 63, red and green fall by 6 a step and blue by 4. After 11 steps red would be at -3 and
    // is held at its target 0, while blue is at 63 - 44 = 19.
    EXPECT_EQ(shown[0][1], (Rgb{57, 57, 59}));
    EXPECT_EQ(shown[10][1], (Rgb{0, 0, 19})) << "red and green arrive by the 11th step";
    EXPECT_EQ(shown[15][1], (Rgb{0, 0, 0})) << "blue by the 16th";
    EXPECT_EQ(Dac(2), (Rgb{10, 40, 63}));
    // The target of 100 reaches the DAC unclamped and is kept there as 36. FadeInFromBlack would
    // end the same entry on 63.
    EXPECT_EQ(Dac(3), (Rgb{100 & 63, 0, 0})) << "the DAC keeps the low six bits";
}

TEST_F(PaletteFixture, EachEffectTakesItsStepsInFrames)
{
    Load(PaletteFile({}));
    struct Case
    {
        const char* name;
        void (*effect)(Game&);
        size_t frames;
    };
    // The count is of retraces, not of DAC writes: a step waits one frame, while blacking out and
    // the grey switch send their levels and return at once.
    const Case cases[] = {
        {"FadeInFromBlack", FadeInFromBlack, 63}, {"FadeOutToBlack", FadeOutToBlack, 63},
        {"FlashToWhite", FlashToWhite, 8},        {"FadeInFromWhite", FadeInFromWhite, 17},
        {"BlackOutDac", BlackOutDac, 0},          {"ToggleGreyPalette", ToggleGreyPalette, 0}};
    for (const auto& c : cases) {
        shown.clear();
        c.effect(g);
        EXPECT_EQ(shown.size(), c.frames) << c.name;
    }
}

TEST_F(PaletteFixture, BlackOutDacLeavesTheArrays)
{
    Load(PaletteFile({{2, {10, 40, 63}}}));
    FadeInFromBlack(g);
    // Only the DAC is emptied. The green level of 40 stays in the array, so a later fade can still
    // bring the picture back.
    BlackOutDac(g);
    for (int n = 0; n < 256; ++n)
        EXPECT_EQ(Dac(n), (Rgb{0, 0, 0})) << n;
    EXPECT_EQ(g.PaletteGreen[2], 40);
}

TEST_F(PaletteFixture, GreyLevelIsTheRoundedMean)
{
    struct Case
    {
        std::array<uint8_t, 3> colour;
        int grey;
    };
    // The sum is divided by 3 and rounded to nearest: {1, 1, 0} is 0.67 and gives 1, {2, 2, 3} is
    // 2.33 and gives 2. A third is never exactly a half, so no ties arise.
    const Case cases[] = {{{63, 0, 0}, 21}, {{63, 63, 0}, 42},  {{1, 1, 0}, 1}, {{1, 0, 0}, 0},
                          {{0, 0, 0}, 0},   {{63, 63, 63}, 63}, {{2, 2, 3}, 2}, {{5, 5, 6}, 5}};
    std::vector<std::pair<int, std::array<uint8_t, 3>>> entries;
    // A case's index is also its palette entry, which lets the loop below check entry i against
    // case i.
    for (size_t i = 0; i < std::size(cases); ++i)
        entries.push_back({int(i), cases[i].colour});
    Load(PaletteFile(entries));
    ToggleGreyPalette(g);
    EXPECT_EQ(g.GreyMode, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(g.GreyLevel[i], cases[i].grey) << i;
        const auto level = uint8_t(cases[i].grey);
        EXPECT_EQ(Dac(int(i)), (Rgb{level, level, level})) << i;
    }
    // The second switch sends the colours from the arrays, so the grey levels must not have
    // overwritten them.
    ToggleGreyPalette(g);
    EXPECT_EQ(g.GreyMode, 0);
    EXPECT_EQ(Dac(1), (Rgb{63, 63, 0}));
}

TEST_F(PaletteFixture, FadeWhileGreyBringsColourBackButKeepsGreyMode)
{
    Load(PaletteFile({{1, {63, 0, 0}}}));
    ToggleGreyPalette(g);
    // The fade works from the colour arrays and does not look at GreyMode. The flag therefore
    // stays 1 while the screen is in colour, and the next switch only brings the two together
    // again.
    FadeInFromBlack(g);
    EXPECT_EQ(g.GreyMode, 1);
    EXPECT_EQ(Dac(1), (Rgb{63, 0, 0}));
    ToggleGreyPalette(g); // sends the colours again: no visible change
    EXPECT_EQ(g.GreyMode, 0);
    EXPECT_EQ(Dac(1), (Rgb{63, 0, 0}));
    ToggleGreyPalette(g);
    EXPECT_EQ(Dac(1), (Rgb{21, 21, 21}));
}

} // namespace
} // namespace blx
