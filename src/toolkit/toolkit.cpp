/*
 * Reads form keys and writes single screen cells through the PC.
 */
#include "toolkit/toolkit.h"

namespace omni {

KeyInput Toolkit::ReadFormKey() {
  const KeyStroke key = pc_.ReadKey();
  return {ToolkitKeyCode(key), key.pasted};
}

void Toolkit::PutCell(int column, int row, uint8_t character, uint8_t attribute) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  const auto memory = pc_.TextVideoMemory();
  // Each row is 160 bytes of character and attribute pairs, so column 2 of row 1 is at offset 2.
  const int offset = (row - 1) * 160 + (column - 1) * 2;
  memory[offset] = character;
  memory[offset + 1] = attribute;
}

}  // namespace omni
