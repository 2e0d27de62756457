#pragma once

#include <cstdint>
#include <string>

namespace omni {

// The blanks that follow a left answer of `length` characters so that answer and blanks take
// `width` + 1 columns: `width` - `length` + 1 blanks, none when the answer is longer than `width`.
std::string PadBlanks(uint8_t width, uint8_t length);

}  // namespace omni
