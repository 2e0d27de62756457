#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace omni {

// One 80x25 screen of cells: character then attribute, row after row.
using ScreenBuffer = std::array<uint8_t, 4000>;

// A whole screen moved as one block: into video memory, out of it, or between its pages.
inline void CopyScreen(std::span<const uint8_t, 4000> from, std::span<uint8_t, 4000> to) {
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace omni
