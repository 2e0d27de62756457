#pragma once

#include <array>
#include <cstdint>

namespace omni {

// One 80x25 screen of cells: character then attribute, row after row.
using ScreenBuffer = std::array<uint8_t, 4000>;

}  // namespace omni
