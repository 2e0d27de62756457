#pragma once

#include <array>
#include <cstdint>

namespace omni {

// The VGA's character generator: for each code page 437 code, 16 rows of 8 dots, the leftmost
// dot in bit 7 of a row. The ninth dot of a cell is the display's business, not the font's.
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
using GlyphRows = std::array<uint8_t, kGlyphHeight>;
using VgaFont = std::array<GlyphRows, 256>;

}  // namespace omni
