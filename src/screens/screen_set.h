#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "screens/screen_images.h"

namespace omni {

// The stored set: sixteen images back to back in index order, each a 6-byte header (width 80,
// height 25, byte size 4000, 16-bit little-endian) followed by its 4000 cell bytes.
constexpr std::size_t kScreenImageHeaderBytes = 6;
constexpr std::size_t kStoredScreenImageBytes = kScreenImageHeaderBytes + kScreenBytes;
constexpr std::size_t kScreenSetBytes = kScreenImageCount * kStoredScreenImageBytes;

// The whole set as compiled into the program.
std::span<const uint8_t, kScreenSetBytes> ScreenSet();

}  // namespace omni
