/*
 * Decodes PNG bytes into a VgaPicture with libpng's simplified API. Images whose size differs from
 * the picture's are rejected, and each pixel is packed as 0xRRGGBB.
 */
#include "testing/pc/png_reader.h"

#include <png.h>

#include <vector>

namespace omni::testing {

std::optional<VgaPicture> DecodePng(std::string_view png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  // The image state that begin_read set up is freed before rejecting.
  if (image.width != VgaPicture::kWidth || image.height != VgaPicture::kHeight) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  // With the format set to RGB, the buffer holds width * height * 3 bytes, and a row stride of 0
  // below means the rows are tightly packed.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  VgaPicture picture;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // For example, the dot (170, 85, 0) becomes 0xAA5500.
    picture.pixels[i] =
        uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | uint32_t{rgb[3 * i + 2]};
  }
  return picture;
}

}  // namespace omni::testing
