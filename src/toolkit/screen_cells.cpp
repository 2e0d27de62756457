/*
 * Writes a character and attribute into 80 by 25 text video memory.
 */
#include "toolkit/screen_cells.h"

#include "platform/pc.h"

namespace omni {

void PutCell(int column, int row, uint8_t character, uint8_t attribute) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  const auto memory = TextVideoMemory();
  // Two bytes per cell and 160 per row, so column 1, row 2 is offset 160.
  const int offset = (row - 1) * 160 + (column - 1) * 2;
  memory[offset] = character;
  memory[offset + 1] = attribute;
}

}  // namespace omni
