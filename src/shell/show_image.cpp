/*
 * Implements the --show-image command. The single operand is parsed as a decimal image number, and
 * the image's cells are copied into a VGA text display on a virtual clock. The display composes a
 * frame, which is written as 25 lines of UTF-8 glyphs with ANSI SGR colour codes. A bad operand
 * count or number prints a message on stderr and gives 2.
 */
#include "shell/show_image.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/terminal/terminal_colour.h"
#include "platform/vga_text_display.h"
#include "screens/screen_images.h"

namespace omni {

std::optional<unsigned> ParseImageNumber(std::string_view text) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars rejects a sign, leading spaces and overflow; the end check rejects trailing text
  // such as "3x"; the last test rejects numbers past the image count.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      number >= kScreenImageCount) {
    return std::nullopt;
  }
  return number;
}

ComposedFrame ScreenImageFrame(unsigned index) {
  Clock clock(Clock::Mode::kVirtual);
  VgaTextDisplay display(clock);
  std::ranges::copy(ScreenImageCells(index), display.memory().begin());
  return display.Compose();
}

std::string RenderScreenImage(unsigned index, ColourDepth depth) {
  const ComposedFrame frame = ScreenImageFrame(index);
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    // Reset for every row, so each line's first cell always gets a full colour sequence.
    const FrameCell* shown = nullptr;  // the cell whose colours the terminal was last given
    for (int column = 0; column < kScreenColumns; ++column) {
      const FrameCell& cell = frame.at(column, row);
      if (shown == nullptr || cell.foreground != shown->foreground ||
          cell.background != shown->background || cell.blink != shown->blink) {
        // Each sequence starts with 0 to reset, so a cell without blink after a blinking one loses
        // the blink.
        out += "\x1b[0;";
        AppendSgrColour(out, ToTerminalColour(cell.foreground, depth), false);
        out += ';';
        AppendSgrColour(out, ToTerminalColour(cell.background, depth), true);
        if (cell.blink) out += ";5";
        out += 'm';
        shown = &cell;
      }
      AppendUtf8(out, Cp437ToTerminalGlyph(cell.glyph));
    }
    // Resetting at each line's end keeps the colours from running on past the image.
    out += "\x1b[0m\n";
  }
  return out;
}

int ShowImageCommand(std::span<char*> operands, ColourDepth depth) {
  // Zero operands and extra operands both give exit code 2.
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
  std::fputs(RenderScreenImage(*index, depth).c_str(), stdout);
  return 0;
}

}  // namespace omni
