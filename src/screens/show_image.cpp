/*
 * Turns one of the stored screen images into text for an ANSI colour terminal. ParseImageNumber
 * checks the operand, RenderScreenImage walks the image's glyph and attribute bytes row by row,
 * and ShowImageCommand ties the two together and prints the result to standard output.
 */
#include "screens/show_image.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "platform/composed_frame.h"
#include "platform/cp437.h"
#include "screens/screen_images.h"

namespace omni {
namespace {

// The sixteen text colours as mode 3 sets up the palette and the DAC.
constexpr std::array<Rgb, 16> kVgaColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// Appends the SGR parameters for a 24-bit colour: ';38;2;R;G;B' for foreground or ';48;2;R;G;B'
// for background. The caller opens and closes the escape sequence.
void AppendColour(std::string& out, int selector, Rgb colour) {
  out += ';' + std::to_string(selector) + ";2;" + std::to_string(colour.r) + ';' +
         std::to_string(colour.g) + ';' + std::to_string(colour.b);
}

}  // namespace

// Accepts only decimal digits that fill the whole view; '', '+3', '3x', an overflowing value and
// any value of kScreenImageCount or more all give nullopt.
std::optional<unsigned> ParseImageNumber(std::string_view text) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      number >= kScreenImageCount) {
    return std::nullopt;
  }
  return number;
}

std::string RenderScreenImage(unsigned index) {
  const auto cells = ScreenImageCells(index);
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    // -1 matches no attribute byte, so each row starts with a full colour sequence.
    int shown_attribute = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      // Cells are glyph and attribute byte pairs in row-major order, so cell (row, column) starts
      // at byte 2 * (row * kScreenColumns + column).
      const uint8_t glyph = cells[(row * kScreenColumns + column) * 2];
      const uint8_t attribute = cells[(row * kScreenColumns + column) * 2 + 1];
      if (attribute != shown_attribute) {
        out += "\x1b[0";
        // Attribute 0x9E, for example, gives foreground 0x9E & 0x0F = 14 and background (0x9E >>
        // 4) & 7 = 1, and its set bit 7 adds the blink parameter 5.
        AppendColour(out, 38, kVgaColours[attribute & 0x0F]);
        AppendColour(out, 48, kVgaColours[(attribute >> 4) & 0x07]);
        if (attribute & 0x80) out += ";5";
        out += 'm';
        shown_attribute = attribute;
      }
      // Code 0 and 255 show as blanks; 255's glyph is a no-break space, which some terminals
      // draw differently.
      AppendUtf8(out, glyph == 0 || glyph == 255 ? U' ' : Cp437ToUnicode(glyph));
    }
    out += "\x1b[0m\n";
  }
  return out;
}

int ShowImageCommand(std::span<char*> operands) {
  if (operands.size() != 1) {
    std::fputs("omniapp: --show-image takes one image number, 0 to 15\n", stderr);
    return 2;
  }
  const std::optional<unsigned> index = ParseImageNumber(operands[0]);
  if (!index) {
    std::fprintf(stderr, "omniapp: '%s' is not an image number; the images are 0 to 15\n",
                 operands[0]);
    return 2;
  }
  std::fputs(RenderScreenImage(*index).c_str(), stdout);
  return 0;
}

}  // namespace omni
