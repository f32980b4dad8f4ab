/*
 * Loads a palette into Game's arrays and makes colour effects by sending the 256 entries to the
 * DAC again, the gradual ones one step a frame. LoadPalette has to come first: it fills the
 * Palette arrays the effects read and the Loaded copy. The fades in work in the Fade arrays and
 * leave Palette alone. The fade to black and the flash change Palette itself and put the Loaded
 * colours back afterwards, so that a fade in can follow.
 */
#include "display/Palette.h"

#include "display/Images.h"
#include "formats/PaletteFile.h"
#include "state/Seams.h"

#include <algorithm>
#include <cmath>

namespace blx {
namespace {

// Steps and per-step changes (red, green, blue) of the two white effects of each program.
struct WhiteSteps
{
    int steps, red, green, blue;
};
// Steps times change must reach 63, or a black entry would stop short of white: 8 x 9 = 72 and 22
// x 3 = 66. The way back needs the same: 17 x 4 = 68 and 22 x 3 = 66.
constexpr WhiteSteps FlashSteps = IsAlt ? WhiteSteps{22, 3, 3, 4} : WhiteSteps{8, 9, 9, 10};
constexpr WhiteSteps FromWhiteSteps = IsAlt ? WhiteSteps{22, 4, 4, 3} : WhiteSteps{17, 6, 6, 4};

void RestoreLoaded(Game& g)
{
    g.PaletteRed = g.LoadedRed;
    g.PaletteGreen = g.LoadedGreen;
    g.PaletteBlue = g.LoadedBlue;
}

} // namespace

void SendDacEntry(Game& g, int index, Int red, Int green, Int blue)
{
    // The index goes first, then all three components, because the DAC tells red, green and blue
    // apart by the order of the writes.
    g.pc.Out(0x3C8, uint8_t(index));
    g.pc.Out(0x3C9, uint8_t(red));
    g.pc.Out(0x3C9, uint8_t(green));
    g.pc.Out(0x3C9, uint8_t(blue));
}

void LoadPalette(Game& g)
{
    ClearScreen(g);
    // Opening for binary access creates a missing file, empty: its colours are all black.
    g.pc.Files().CreateIfMissing(g.PaletteFileName);
    const auto file = ReadDataFile(g, g.PaletteFileName, PaletteBytes);
    // An empty file (a missing one was just created so) gives black; a part of a palette is a failure.
    if (!file.empty() && file.size() < PaletteBytes)
        throw Fatal("Input past end of file: " + g.PaletteFileName);
    // Entry n takes bytes 3n to 3n + 2, so entry 2 is at 6, 7 and 8.
    for (int n = 0; n < 256; ++n)
        for (int c = 0; c < 3; ++c)
            g.PaletteRecords[n][c] = file.empty() ? 0 : file[size_t(3 * n + c)];
    for (int n = 0; n < 256; ++n) {
        g.PaletteRed[n] = g.PaletteRecords[n][0];
        g.PaletteGreen[n] = g.PaletteRecords[n][1];
        g.PaletteBlue[n] = g.PaletteRecords[n][2];
    }
    g.LoadedRed = g.PaletteRed;
    g.LoadedGreen = g.PaletteGreen;
    g.LoadedBlue = g.PaletteBlue;
}

void BlackOutDac(Game& g)
{
    for (int n = 0; n < 256; ++n)
        SendDacEntry(g, n, 0, 0, 0);
}

void FadeInFromBlack(Game& g)
{
    for (int n = 0; n < 256; ++n)
        g.FadeRed[n] = g.FadeGreen[n] = g.FadeBlue[n] = 0;
    // 63 steps of 1 are enough for a component of up to 63; one of 40 stops at 40 after 40 frames.
    for (int step = 1; step <= 63; ++step) {
        for (int n = 0; n < 256; ++n) {
            g.FadeRed[n] = Int(std::min<int>(g.FadeRed[n] + 1, g.PaletteRed[n]));
            g.FadeGreen[n] = Int(std::min<int>(g.FadeGreen[n] + 1, g.PaletteGreen[n]));
            g.FadeBlue[n] = Int(std::min<int>(g.FadeBlue[n] + 1, g.PaletteBlue[n]));
            SendDacEntry(g, n, g.FadeRed[n], g.FadeGreen[n], g.FadeBlue[n]);
        }
        WaitFrame(g);
    }
}

void FadeOutToBlack(Game& g)
{
    for (int step = 1; step <= 63; ++step) {
        for (int n = 0; n < 256; ++n) {
            g.PaletteRed[n] = Int(std::max(g.PaletteRed[n] - 1, 0));
            g.PaletteGreen[n] = Int(std::max(g.PaletteGreen[n] - 1, 0));
            g.PaletteBlue[n] = Int(std::max(g.PaletteBlue[n] - 1, 0));
            SendDacEntry(g, n, g.PaletteRed[n], g.PaletteGreen[n], g.PaletteBlue[n]);
        }
        WaitFrame(g);
    }
    // Only the arrays go back to the loaded colours; the DAC stays black until entries are sent
    // again.
    RestoreLoaded(g);
}

void FlashToWhite(Game& g)
{
    for (int step = 1; step <= FlashSteps.steps; ++step) {
        for (int n = 0; n < 256; ++n) {
            g.PaletteRed[n] = Int(std::min(g.PaletteRed[n] + FlashSteps.red, 63));
            g.PaletteGreen[n] = Int(std::min(g.PaletteGreen[n] + FlashSteps.green, 63));
            g.PaletteBlue[n] = Int(std::min(g.PaletteBlue[n] + FlashSteps.blue, 63));
            SendDacEntry(g, n, g.PaletteRed[n], g.PaletteGreen[n], g.PaletteBlue[n]);
        }
        WaitFrame(g);
    }
    RestoreLoaded(g);
}

void FadeInFromWhite(Game& g)
{
    for (int n = 0; n < 256; ++n)
        g.FadeRed[n] = g.FadeGreen[n] = g.FadeBlue[n] = 63;
    for (int step = 1; step <= FromWhiteSteps.steps; ++step) {
        for (int n = 0; n < 256; ++n) {
            g.FadeRed[n] = Int(std::max<int>(g.FadeRed[n] - FromWhiteSteps.red, g.PaletteRed[n]));
            g.FadeGreen[n] = Int(std::max<int>(g.FadeGreen[n] - FromWhiteSteps.green, g.PaletteGreen[n]));
            g.FadeBlue[n] = Int(std::max<int>(g.FadeBlue[n] - FromWhiteSteps.blue, g.PaletteBlue[n]));
            SendDacEntry(g, n, g.FadeRed[n], g.FadeGreen[n], g.FadeBlue[n]);
        }
        WaitFrame(g);
    }
}

void ToggleGreyPalette(Game& g)
{
    if (g.GreyMode == 0) {
        g.GreyMode = 1;
        for (int n = 0; n < 256; ++n) {
            const int sum = g.PaletteRed[n] + g.PaletteGreen[n] + g.PaletteBlue[n];
            // The grey is the mean of the three: 30, 45 and 15 give 30. Palette is not touched, so
            // the next call can bring the colours back from it.
            g.GreyLevel[n] = ToInt(float(sum) / 3.0f);
            SendDacEntry(g, n, g.GreyLevel[n], g.GreyLevel[n], g.GreyLevel[n]);
        }
    } else {
        g.GreyMode = 0;
        for (int n = 0; n < 256; ++n)
            SendDacEntry(g, n, g.PaletteRed[n], g.PaletteGreen[n], g.PaletteBlue[n]);
    }
}

} // namespace blx
