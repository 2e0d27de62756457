/*
 * Computes the run of blanks that pads a left answer out to a fixed column.
 */
#include "appfile/pad_blanks.h"

namespace omni {

std::string PadBlanks(uint8_t width, uint8_t length) {
  // Without this guard, width - length + 1 would be negative for a longer answer.
  if (length > width) return {};
  return std::string(width - length + 1, ' ');
}

}  // namespace omni
