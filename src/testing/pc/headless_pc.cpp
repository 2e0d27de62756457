/*
 * Reads the characters and attribute bytes of the 80-column text screen in emulated video memory.
 */
#include "testing/pc/headless_pc.h"

namespace omni::testing {

std::string ScreenRowText(Pc& pc, int row, int page_offset) {
  const auto memory = pc.TextVideoMemory();
  std::string text;
  for (int column = 1; column <= 80; ++column) {
    // Each row takes 160 bytes: 80 cells of a character byte and an attribute byte. Row 2, column
    // 1 is at offset 160.
    text += static_cast<char>(memory[page_offset + (row - 1) * 160 + (column - 1) * 2]);
  }
  return text;
}

uint8_t AttributeAt(Pc& pc, int column, int row, int page_offset) {
  return pc.TextVideoMemory()[page_offset + (row - 1) * 160 + (column - 1) * 2 + 1];
}

}  // namespace omni::testing
