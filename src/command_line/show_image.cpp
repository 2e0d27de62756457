/*
 * Shows the screen images outside the form, for the --show-image command. Both paths copy an
 * image's cells into a VgaTextDisplay running on a virtual clock. The terminal path composes a
 * frame and writes it as text with SGR colour escapes; the PNG path turns the cursor off and
 * renders scan lines with a font. A bad image number gives exit status 2, while a failing font or
 * file gives 1.
 */
#include "command_line/show_image.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/cp437.h"
#include "frontends/pictures/png_file.h"
#include "frontends/pictures/vga_font_file.h"
#include "frontends/terminal/terminal_colour.h"
#include "platform/clock.h"
#include "platform/vga_ports.h"
#include "platform/vga_scanline_renderer.h"
#include "platform/vga_text_display.h"
#include "screens/screen_images.h"

namespace omni {

std::optional<unsigned> ParseImageNumber(std::string_view text) {
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Refuses a sign, a space or trailing text (end short of the text's end), a value too big for
  // unsigned, and anything at kScreenImageCount or above; "07" gives 7, while "1x" and "+3" give
  // nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      number >= kScreenImageCount) {
    return std::nullopt;
  }
  return number;
}

ComposedFrame ScreenImageFrame(unsigned index) {
  Clock clock(Clock::Mode::kVirtual);
  VgaTextDisplay display(clock);
  const auto cells = ScreenImageCells(index);
  // The cells go to the start of the display's text memory before the frame is composed.
  std::copy(cells.begin(), cells.end(), display.memory().begin());
  return display.Compose();
}

std::string RenderScreenImage(unsigned index, ColourDepth depth) {
  const ComposedFrame frame = ScreenImageFrame(index);
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    const FrameCell* shown = nullptr;  // the cell whose colours the terminal was last given
    for (int column = 0; column < kScreenColumns; ++column) {
      const FrameCell& cell = frame.at(column, row);
      // A new escape is written only where foreground, background or blink differ from the last
      // ones sent, and at the start of each row, since shown starts out null.
      if (shown == nullptr || cell.foreground != shown->foreground ||
          cell.background != shown->background || cell.blink != shown->blink) {
        // Resetting with 0 first clears a blink set for an earlier cell when this cell has none.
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
    // The reset ends the row, so what follows the image is not drawn in the last cell's colours.
    out += "\x1b[0m\n";
  }
  return out;
}

VgaPicture ScreenImagePicture(unsigned index, const VgaFont& font) {
  Clock clock(Clock::Mode::kVirtual);
  VgaTextDisplay display(clock);
  const auto cells = ScreenImageCells(index);
  std::copy(cells.begin(), cells.end(), display.memory().begin());
  // The index port selects Cursor Start; the data port then writes it.
  display.WritePort(vga::kCrtcIndex, vga::kCursorStart);
  display.WritePort(vga::kCrtcData, 0x20);  // cursor off
  VgaPicture picture;
  RenderScanLines(display, font, 0, picture);
  return picture;
}

namespace {

std::optional<unsigned> ImageNumberOrComplain(std::string_view text) {
  const std::optional<unsigned> index = ParseImageNumber(text);
  if (!index) {
    // %.*s takes the length, because a string_view need not end in a null.
    std::fprintf(stderr, "omniapp: '%.*s' is not an image number; the images are 0 to 15\n",
                 static_cast<int>(text.size()), text.data());
  }
  return index;
}

}  // namespace

int SaveScreenImagePng(std::string_view number, const std::string& png_file,
                       const std::string& font_file) {
  const std::optional<unsigned> index = ImageNumberOrComplain(number);
  if (!index) return 2;
  // LoadVgaFont reports a bad font by throwing FontError, whereas SavePng returns a message that
  // is empty on success; either failure falls through to status 1.
  try {
    const std::string error =
        SavePng(png_file, ScreenImagePicture(*index, LoadVgaFont(font_file)), false);
    if (error.empty()) return 0;
    std::fprintf(stderr, "omniapp: %s\n", error.c_str());
  } catch (const FontError& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}

int ShowImageCommand(std::span<char*> operands, ColourDepth depth) {
  if (operands.size() != 1) {
    std::fputs("omniapp: --show-image takes one image number, 0 to 15\n", stderr);
    return 2;
  }
  const std::optional<unsigned> index = ImageNumberOrComplain(operands[0]);
  if (!index) return 2;
  std::fputs(RenderScreenImage(*index, depth).c_str(), stdout);
  return 0;
}

}  // namespace omni
