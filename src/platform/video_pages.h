#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace omni {

// One 80x25 screen of cells: character then attribute, row after row.
using ScreenBuffer = std::array<uint8_t, 4000>;

// Video page 0 (bytes 0-3999 of text video memory, the page on display) or page 1 (4000-7999).
std::span<uint8_t, 4000> VideoPage(int page);

}  // namespace omni
