/*
 * Draws the VGA's 80x25 text picture dot by dot from the display's video memory, registers,
 * colours and shown frame record. For each of the 400 scan lines, RenderScanLines picks a memory
 * row and row scan, either above the split (start address plus preset row scan) or below it (from
 * cell 0), builds 81 cells of 9 dots, and copies 720 dots starting at the line's pan shift. It
 * reports whether any blinking character or cursor was drawn. NextBlinkFrame gives the next frame
 * where blinking can change the picture, and ScanLineInputs::Of gathers the same inputs into one
 * value.
 */
#include "platform/vga_scanline_renderer.h"

#include <algorithm>

#include "platform/vga_ports.h"

namespace omni {
namespace {

using namespace vga;

constexpr int kCellDots = 9;
constexpr int kCellLines = kGlyphHeight;
// 32 KiB at two bytes a cell is 16384 cells, so the mask is 0x3FFF: a row starting at cell 16382
// reads 16382, 16383, then 0.
constexpr int kCellMask = kVideoMemoryBytes / 2 - 1;  // cell addresses wrap at the end of memory
// A scan line draws one cell more than the 80 shown: panning brings up to 8 dots of it in.
constexpr int kCellsDrawn = VgaPicture::kWidth / kCellDots + 1;

// The 0xRRGGBB form VgaPicture's dots use.
uint32_t Packed(Rgb c) {
  return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

}  // namespace

bool RenderScanLines(const VgaTextDisplay& display, const VgaFont& font, VgaPicture& picture) {
  return RenderScanLines(display, font, display.ShownFrame().number, picture);
}

// A cursor that is on and not empty uses the cursor period even when characters also blink. With
// period P at frame 2P+3 the result is 3P, the next multiple of P. INT64_MAX means nothing blinks.
int64_t NextBlinkFrame(const VgaTextDisplay& display, int64_t frame_number) {
  const uint8_t cursor_start = display.crtc(kCursorStart);
  const bool cursor_on =
      !(cursor_start & 0x20) && (cursor_start & 0x1F) <= (display.crtc(kCursorEnd) & 0x1F);
  const int period = cursor_on                                        ? kCursorBlinkFrames
                     : (display.attribute(kModeControl) & kModeBlink) ? kCharacterBlinkFrames
                                                                      : 0;
  if (period == 0) return INT64_MAX;
  return (frame_number / period + 1) * period;
}

ScanLineInputs ScanLineInputs::Of(const VgaTextDisplay& display) {
  ScanLineInputs inputs;
  const auto memory = display.memory();
  std::copy(memory.begin(), memory.end(), inputs.memory.begin());
  for (int i = 0; i < kCrtcRegisterCount; ++i)
    inputs.crtc[i] = display.crtc(static_cast<uint8_t>(i));
  for (int i = 0; i < kAttributeRegisterCount; ++i) {
    inputs.attribute[i] = display.attribute(static_cast<uint8_t>(i));
  }
  inputs.colours = display.TextColours();
  inputs.latched = display.ShownFrame();
  // Only the frame number is dropped from the latched record.
  inputs.latched.number = 0;
  return inputs;
}

bool RenderScanLines(const VgaTextDisplay& display, const VgaFont& font, int64_t frame_number,
                     VgaPicture& picture) {
  FrameRecord frame = display.ShownFrame();
  frame.number = frame_number;
  const auto memory = display.memory();
  const uint8_t mode = display.attribute(kModeControl);
  const bool blink_mode = mode & kModeBlink;
  const bool line_graphics = mode & kModeLineGraphics;
  // Blinking characters show while the frame number divided by the blink period is even.
  const bool blinkers_shown = frame.number / kCharacterBlinkFrames % 2 == 0;
  // The offset counts pairs of cells, so an offset of 40 gives 80-cell rows.
  const int row_cells = frame.offset * 2;
  const int shift = PelShiftDots(frame.pel_panning);
  const int shift_below_split = (mode & kModePanBelowSplitOff) ? 0 : shift;

  std::array<uint32_t, 16> colours;
  const auto text_colours = display.TextColours();
  std::transform(text_colours.begin(), text_colours.end(), colours.begin(), Packed);

  const uint8_t cursor_start = display.crtc(kCursorStart);
  const int cursor_first = cursor_start & 0x1F;
  const int cursor_last = display.crtc(kCursorEnd) & 0x1F;
  const bool cursor_on = !(cursor_start & 0x20);
  const bool cursor_shown = cursor_on && frame.number / kCursorBlinkFrames % 2 == 0;
  bool blinks = false;
  const int cursor_cell =
      (display.crtc(kCursorLocationHigh) << 8 | display.crtc(kCursorLocationLow)) & kCellMask;

  std::array<uint32_t, kCellsDrawn * kCellDots> dots;
  for (int y = 0; y < VgaPicture::kHeight; ++y) {
    int row_address, row_scan, line_shift;
    if (y >= frame.line_compare) {
      const int line = y - frame.line_compare;
      row_address = line / kCellLines * row_cells;
      row_scan = line % kCellLines;
      line_shift = shift_below_split;
    } else {
      const int line = y + frame.preset_row_scan;
      row_address = frame.start_address + line / kCellLines * row_cells;
      row_scan = line % kCellLines;
      line_shift = shift;
    }
    const bool cursor_line = cursor_on && row_scan >= cursor_first && row_scan <= cursor_last;
    uint32_t* out = dots.data();
    for (int column = 0; column < kCellsDrawn; ++column) {
      const int cell = (row_address + column) & kCellMask;
      const uint8_t code = memory[cell * 2];
      const uint8_t attribute = memory[cell * 2 + 1];
      const uint32_t foreground = colours[attribute & 0x0F];
      // In blink mode, attribute bit 7 blinks instead of brightening, so the background has only
      // eight colours.
      const uint32_t background = colours[blink_mode ? (attribute >> 4) & 0x07 : attribute >> 4];
      unsigned bits = font[code][row_scan];
      if (blink_mode && (attribute & 0x80)) {
        blinks = true;
        if (!blinkers_shown) bits = 0;
      }
      // The ninth dot: the eighth again for the line-drawing characters, else background.
      bits <<= 1;
      // After the shift, bit 0 is the ninth dot. For codes 0xC0 to 0xDF it copies bit 1, the
      // eighth dot.
      if (line_graphics && code >= 0xC0 && code <= 0xDF) bits |= (bits >> 1) & 1;
      // The cursor counts as blinking even in its hidden phase, and when shown it fills all nine
      // dots with the foreground colour.
      if (cursor_line && cell == cursor_cell) {
        blinks = true;
        if (cursor_shown) bits = 0x1FF;
      }
      for (int dot = kCellDots - 1; dot >= 0; --dot) {
        *out++ = (bits >> dot) & 1 ? foreground : background;
      }
    }
    // The buffer holds 729 dots; a shift of 8 copies dots 8 through 727.
    std::copy_n(dots.begin() + line_shift, VgaPicture::kWidth,
                picture.pixels.begin() + y * VgaPicture::kWidth);
  }
  return blinks;
}

}  // namespace omni
