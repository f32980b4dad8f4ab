// Palette files (".hok": 256 x red, green, blue) and the effects done by rewriting the DAC: fades
// from and to black, the flash to white and back, and the grey palette.
#pragma once
#include "state/Game.h"

namespace blx {

// Clears the screen and reads the file named by PaletteFileName into the Palette and Loaded arrays.
void LoadPalette(Game& g);
void BlackOutDac(Game& g);
void FadeInFromBlack(Game& g);
void FadeOutToBlack(Game& g);
void FlashToWhite(Game& g);
void FadeInFromWhite(Game& g);
void ToggleGreyPalette(Game& g);
// Sends one colour table entry: the index to port 3C8h, then red, green and blue to 3C9h.
void SendDacEntry(Game& g, int index, Int red, Int green, Int blue);

} // namespace blx
