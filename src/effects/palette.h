#pragma once

#include <array>
#include <cstdint>

#include "platform/pc.h"

namespace omni {

// DAC entries 0-63, each red, green and blue as 6-bit components (0-63): the entries the sixteen
// text colours are drawn from.
using PaletteTable = std::array<std::array<uint8_t, 3>, 64>;

// The palette tables of a run.
struct Palettes {
  // The palette as CapturePalette found it: where FadeFromWhite ends.
  PaletteTable saved{};
  // Every component 63; filled by CapturePalette.
  PaletteTable white{};
  // The working table of FadeFromWhite.
  PaletteTable fade{};
};

// saved := the DAC's entries 0-63; white := all white.
void CapturePalette(Pc& pc, Palettes& palettes);
// Loads the table into DAC entries 0-63 at once, without waiting for a retrace.
void SetPalette(Pc& pc, const PaletteTable& table);
// Steps the DAC from the white palette down to the saved one, one step per component and
// vertical retrace; returns when the DAC holds the saved palette.
void FadeFromWhite(Pc& pc, Palettes& palettes);

}  // namespace omni
