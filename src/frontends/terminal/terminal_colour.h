#pragma once

#include <array>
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

// ToTerminalColour at one depth, remembering recent answers: a frame holds few distinct colours
// (the DAC's 64 entries at most), but converting each cell's two anew, by a nearest-colour
// search below 24-bit, would cost more than the rest of a frame's rendering.
class ColourConverter {
 public:
  explicit ColourConverter(ColourDepth depth) : depth_(depth) {}
  ColourDepth depth() const { return depth_; }
  TerminalColour operator()(Rgb colour);

 private:
  static constexpr uint32_t kNoColour = 0xFFFF'FFFF;  // no 24-bit colour packs to this
  struct Slot {
    uint32_t rgb = kNoColour;
    TerminalColour colour;
  };
  ColourDepth depth_;
  std::array<Slot, 256> slots_{};
};

// Appends the SGR parameters that select the colour as foreground or background ("38;2;r;g;b",
// "48;5;n", "31", "104", ...).
void AppendSgrColour(std::string& out, TerminalColour colour, bool background);

}  // namespace omni
