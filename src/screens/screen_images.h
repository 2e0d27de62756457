#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace omni {

constexpr int kScreenImageCount = 16;
constexpr std::size_t kScreenBytes = 4000;  // 80x25 cells of character and attribute

// The roles of the images that are not form pages.
constexpr unsigned kMenuScreenImage = 0;
constexpr unsigned kTitleTileImage = 1;
constexpr unsigned kTitleLogoImage = 2;
constexpr unsigned kThankYouImage = 12;
constexpr unsigned kClosingImage = 13;

// The 4000 cell bytes of screen image `index` (0-15), read-only, valid for the whole run.
std::span<const uint8_t, kScreenBytes> ScreenImageCells(unsigned index);

}  // namespace omni
