/*
 * Turns an RGB colour into what a terminal of a given depth is told: packed 24-bit, the nearest
 * xterm 256-colour index, or the nearest of the 16 ANSI colours. It then writes that colour as SGR
 * parameters. ColourConverter caches conversions in 256 slots chosen by a hash of the packed
 * colour.
 */
#include "frontends/terminal/terminal_colour.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace omni {
namespace {

// Squared RGB distance with no weighting; components of at most 255 keep it well inside int.
int DistanceSquared(Rgb a, Rgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// The ANSI colours 0-15 in the PC's shades: ANSI orders red, green, blue where the PC orders
// blue, green, red, and its yellow is the PC's brown.
constexpr std::array<Rgb, 16> kAnsiColours = {{
    {0, 0, 0},
    {170, 0, 0},
    {0, 170, 0},
    {170, 85, 0},
    {0, 0, 170},
    {170, 0, 170},
    {0, 170, 170},
    {170, 170, 170},
    {85, 85, 85},
    {255, 85, 85},
    {85, 255, 85},
    {255, 255, 85},
    {85, 85, 255},
    {255, 85, 255},
    {85, 255, 255},
    {255, 255, 255},
}};

// A linear search in which ties keep the lower index, because only a strictly smaller distance
// replaces best.
uint32_t NearestAnsi(Rgb colour) {
  uint32_t best = 0;
  for (uint32_t i = 1; i < kAnsiColours.size(); ++i) {
    if (DistanceSquared(colour, kAnsiColours[i]) < DistanceSquared(colour, kAnsiColours[best])) {
      best = i;
    }
  }
  return best;
}

// xterm's 256 colours above the first 16: a 6x6x6 cube (16-231) and 24 greys (232-255).
constexpr std::array<uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int NearestCubeLevel(uint8_t component) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(component - kCubeLevels[i]) < std::abs(component - kCubeLevels[best])) best = i;
  }
  return best;
}

uint32_t Nearest256(Rgb colour) {
  const int r = NearestCubeLevel(colour.r), g = NearestCubeLevel(colour.g),
            b = NearestCubeLevel(colour.b);
  const Rgb cube{kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]};
  const int average = (colour.r + colour.g + colour.b) / 3;
  // Grey levels are 8, 18, ... 238, and this rounds to the nearest one: an average of 85 gives (85
  // - 3) / 10 = 8, which is level 88, index 240.
  const int grey_index = std::clamp((average - 8 + 5) / 10, 0, 23);
  const auto grey_level = static_cast<uint8_t>(8 + 10 * grey_index);
  const Rgb grey{grey_level, grey_level, grey_level};
  if (DistanceSquared(colour, grey) < DistanceSquared(colour, cube)) {
    return 232 + static_cast<uint32_t>(grey_index);
  }
  // {0, 0, 170} gives level indices 0, 0 and 3 (175), so 16 + 36*0 + 6*0 + 3 = 19.
  return 16 + static_cast<uint32_t>(36 * r + 6 * g + b);
}

}  // namespace

ColourDepth DetectColourDepth(const char* colorterm, const char* term) {
  const std::string_view colour_term = colorterm != nullptr ? colorterm : "";
  const std::string_view terminal = term != nullptr ? term : "";
  if (colour_term == "truecolor" || colour_term == "24bit" || terminal.ends_with("-direct")) {
    return ColourDepth::kTrueColour;
  }
  if (terminal.find("256color") != std::string_view::npos) return ColourDepth::k256;
  return ColourDepth::k16;
}

TerminalColour ToTerminalColour(Rgb colour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kTrueColour:
      return {depth, uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b};
    case ColourDepth::k256:
      return {depth, Nearest256(colour)};
    case ColourDepth::k16:
      return {depth, NearestAnsi(colour)};
  }
  return {};
}

TerminalColour ColourConverter::operator()(Rgb colour) {
  if (depth_ == ColourDepth::kTrueColour) return ToTerminalColour(colour, depth_);
  const uint32_t rgb = uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b;
  // Multiplying by the odd constant and keeping the top 8 bits of the 32-bit product picks one of
  // 256 slots. A colour landing on an occupied slot replaces that entry.
  Slot& slot = slots_[(rgb * 0x9E37'79B1u) >> 24];  // multiplicative hashing: the top 8 bits
  // Packed colours never exceed 0xFFFFFF, so an empty slot's kNoColour always misses.
  if (slot.rgb != rgb) slot = {rgb, ToTerminalColour(colour, depth_)};
  return slot.colour;
}

void AppendSgrColour(std::string& out, TerminalColour colour, bool background) {
  const uint32_t v = colour.value;
  switch (colour.depth) {
    case ColourDepth::kTrueColour:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(v >> 16) + ';' + std::to_string((v >> 8) & 0xFF) + ';' +
             std::to_string(v & 0xFF);
      break;
    case ColourDepth::k256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(v);
      break;
    case ColourDepth::k16:
      // Indices 0-7 become 30-37 and 8-15 become 90-97, with background adding 10: white (15) as
      // background gives 90 + 10 + 7 = 107.
      out += std::to_string((v < 8 ? 30 : 90) + (background ? 10 : 0) + v % 8);
      break;
  }
}

}  // namespace omni
