#pragma once

#include <cstdint>
#include <vector>

namespace omni {

// The picture a VGA in 80x25 text mode sends to the monitor: 720 dots by 400 scan lines, each
// dot 0xRRGGBB.
struct VgaPicture {
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 400;

  std::vector<uint32_t> pixels = std::vector<uint32_t>(kWidth * kHeight);

  uint32_t at(int x, int y) const { return pixels[y * kWidth + x]; }
  const uint32_t* line(int y) const { return pixels.data() + y * kWidth; }
  friend bool operator==(const VgaPicture&, const VgaPicture&) = default;
};

}  // namespace omni
