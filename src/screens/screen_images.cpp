#include "screens/screen_images.h"

#include <stdexcept>

#include "screens/screen_set.h"

namespace omni {

std::span<const uint8_t, kScreenBytes> ScreenImageCells(unsigned index) {
  // Every caller passes one of the fixed image numbers; anything else is a fault of the caller.
  if (index >= kScreenImageCount) throw std::out_of_range("no screen image with this number");
  return ScreenSet()
      .subspan(index * kStoredScreenImageBytes + kScreenImageHeaderBytes)
      .first<kScreenBytes>();
}

}  // namespace omni
