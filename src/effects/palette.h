#pragma once

#include <array>
#include <cstdint>

namespace omni {

// DAC entries 0-63, each red, green and blue as 6-bit components (0-63): the entries the sixteen
// text colours are drawn from.
using PaletteTable = std::array<std::array<uint8_t, 3>, 64>;

// The palette as CapturePalette found it: where FadeFromWhite ends.
PaletteTable& SavedPalette();
// Every component 63; filled by CapturePalette.
PaletteTable& WhitePalette();
// The working table of FadeFromWhite.
PaletteTable& FadePalette();

// SavedPalette := the DAC's entries 0-63; WhitePalette := all white.
void CapturePalette();
// Loads the table into DAC entries 0-63 at once, without waiting for a retrace.
void SetPalette(const PaletteTable& table);
// Steps the DAC from WhitePalette down to SavedPalette, one step per component and vertical
// retrace; returns when the DAC holds SavedPalette.
void FadeFromWhite();

}  // namespace omni
