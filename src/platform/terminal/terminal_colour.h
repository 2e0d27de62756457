#pragma once

#include <cstdint>
#include <string>

#include "platform/composed_frame.h"

namespace omni {

// How many colours a terminal can show, as it lets programs know: COLORTERM=truecolor (or
// 24bit) or a TERM ending in -direct for 24-bit colour, a TERM with 256color in it for 256
// colours, 16 colours otherwise.
enum class ColourDepth : uint8_t { kTrueColour, k256, k16 };
ColourDepth DetectColourDepth(const char* colorterm, const char* term);

// A colour as the terminal is told it: 24-bit RGB, or the nearest of its 256 colours (the
// 6x6x6 cube and the grey ramp), or the nearest of its 16 (taken as the PC's own 16 colours).
struct TerminalColour {
  ColourDepth depth = ColourDepth::kTrueColour;
  uint32_t value = 0;  // 0xRRGGBB, or the colour's index
  friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};
TerminalColour ToTerminalColour(Rgb colour, ColourDepth depth);

// Appends the SGR parameters that select the colour as foreground or background ("38;2;r;g;b",
// "48;5;n", "31", "104", ...).
void AppendSgrColour(std::string& out, TerminalColour colour, bool background);

}  // namespace omni
