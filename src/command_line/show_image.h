#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontends/terminal/terminal_colour.h"
#include "platform/composed_frame.h"
#include "platform/vga_font.h"
#include "platform/vga_picture.h"

namespace omni {

// The image number of `--show-image N`: a plain decimal 0-15, nothing else.
std::optional<unsigned> ParseImageNumber(std::string_view text);

// Screen image `index` as a VGA in mode 3 shows it, in its standard colours.
ComposedFrame ScreenImageFrame(unsigned index);

// Screen image `index` as a VGA in mode 3 shows it, dot for dot, without the cursor.
VgaPicture ScreenImagePicture(unsigned index, const VgaFont& font);

// `omniapp --show-image N --png FILE [--font FONT]`: writes image N as a 720x400 PNG and gives 0;
// a bad image number is an error on stderr and gives 2, a font or file that fails gives 1.
int SaveScreenImagePng(std::string_view number, const std::string& png_file,
                       const std::string& font_file);

// Screen image `index` as terminal text: 25 lines of 80 cells, each glyph as its Unicode
// character in the standard VGA colours at the terminal's colour depth, blinking cells marked
// blinking.
std::string RenderScreenImage(unsigned index, ColourDepth depth);

// `omniapp --show-image N`: prints image N on stdout at the terminal's colour depth and gives 0;
// anything but one image number 0-15 in `operands` is an error on stderr and gives 2.
int ShowImageCommand(std::span<char*> operands, ColourDepth depth);

}  // namespace omni
