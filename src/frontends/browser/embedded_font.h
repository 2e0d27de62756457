#pragma once

#include "platform/vga_font.h"

namespace omni {

// The IBM VGA 8x16 font, its 256 glyphs taken from the fonts-pc package when the page was built
// (omniapp_font_source): the page fetches no font.
const VgaFont& EmbeddedVgaFont();

}  // namespace omni
