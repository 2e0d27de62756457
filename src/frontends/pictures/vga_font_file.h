#pragma once

#include <stdexcept>
#include <string>

#include "platform/vga_font.h"

namespace omni {

// A font that cannot be found, read, or made into 8x16 glyphs; the message says what to do.
struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The IBM VGA 8x16 font of the system (fonts-pc's Px_IBM_VGA8.ttf), found through fontconfig or
// at its usual paths; empty when it is not installed.
std::string FindVgaFontFile();

// Rasterizes the 256 glyphs of a pixel TrueType font at 16 pixels, monochrome, each code page 437
// code through its Unicode character. Throws FontError when the file cannot be read, a glyph is
// missing, or a glyph does not fit the 8x16 cell.
VgaFont RasterizeVgaFont(const std::string& path);

// The font the program shows: the file `chosen` (the --font option), or the system's VGA font
// when `chosen` is empty. Throws FontError naming the package to install when there is none.
VgaFont LoadVgaFont(const std::string& chosen);

}  // namespace omni
