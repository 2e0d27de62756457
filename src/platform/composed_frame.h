#pragma once

#include <array>
#include <cstdint>

namespace omni {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;  // 8-bit components
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One character cell as the display shows it: the code page 437 glyph and its two colours after
// the palette registers and the DAC.
struct FrameCell {
  uint8_t glyph = 0;
  Rgb foreground, background;
  bool blink = false;  // attribute bit 7 while the attribute controller's blink mode is on
  friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

enum class CursorShape : uint8_t { kHidden, kUnderline, kHalfBlock, kBlock };

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// What the display shows in one frame, in whole character rows: every front-end draws this.
struct ComposedFrame {
  std::array<FrameCell, kScreenColumns * kScreenRows> cells{};
  CursorShape cursor_shape = CursorShape::kHidden;
  int cursor_column = 0;  // 0-based, valid unless the cursor is hidden
  int cursor_row = 0;

  const FrameCell& at(int column, int row) const { return cells[row * kScreenColumns + column]; }
  friend bool operator==(const ComposedFrame&, const ComposedFrame&) = default;
};

// The display registers that shaped one frame, as recorded for tests of the effects.
struct FrameRecord {
  int64_t number = 0;          // frames since power-on
  uint16_t start_address = 0;  // cell number, as latched at the retrace before the frame
  uint16_t line_compare = 0;
  uint8_t preset_row_scan = 0;
  uint8_t pel_panning = 0;  // the register value (8 = no shift)
  uint8_t offset = 0;
  friend bool operator==(const FrameRecord&, const FrameRecord&) = default;
};

}  // namespace omni
