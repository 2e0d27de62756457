#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/composed_frame.h"
#include "platform/terminal/terminal_colour.h"

namespace omni {

// The image number of `--show-image N`: a plain decimal 0-15, nothing else.
std::optional<unsigned> ParseImageNumber(std::string_view text);

// Screen image `index` as a VGA in mode 3 shows it, in its standard colours.
ComposedFrame ScreenImageFrame(unsigned index);

// Screen image `index` as terminal text: 25 lines of 80 cells, each glyph as its Unicode
// character in the standard VGA colours at the terminal's colour depth, blinking cells marked
// blinking.
std::string RenderScreenImage(unsigned index, ColourDepth depth);

// `omniapp --show-image N`: prints image N on stdout at the terminal's colour depth and gives 0;
// anything but one image number 0-15 in `operands` is an error on stderr and gives 2.
int ShowImageCommand(std::span<char*> operands, ColourDepth depth);

}  // namespace omni
