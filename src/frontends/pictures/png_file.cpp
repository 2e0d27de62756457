/*
 * Encodes a fixed-size picture as an RGB PNG in memory through libpng's simplified API, and writes
 * those bytes to a file, reporting failures as text rather than throwing.
 */
#include "frontends/pictures/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace omni {

std::vector<uint8_t> EncodePng(const VgaPicture& picture) {
  std::vector<uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  // Each pixel holds red, green and blue in its low three bytes, red highest: 0x123456 gives 12,
  // 34, 56.
  for (const uint32_t pixel : picture.pixels) {
    rgb.push_back(static_cast<uint8_t>(pixel >> 16));
    rgb.push_back(static_cast<uint8_t>(pixel >> 8));
    rgb.push_back(static_cast<uint8_t>(pixel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = VgaPicture::kWidth;
  image.height = VgaPicture::kHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // A first call with no buffer only reports the size the PNG needs.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  if (size == 0 ||
      !png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
    png.clear();  // only a failed allocation inside libpng comes here
  }
  png.resize(size);
  return png;
}

std::string SavePng(const std::string& path, const VgaPicture& picture, bool keep_existing) {
  const std::vector<uint8_t> png = EncodePng(picture);
  if (png.empty()) return "cannot encode the picture as PNG";
  std::FILE* file = std::fopen(path.c_str(), keep_existing ? "wbx" : "wb");
  if (file == nullptr) return path + ": " + std::strerror(errno);
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // errno is saved before fclose can overwrite it, so a short write reports its own error.
  const int write_error = errno;
  if (std::fclose(file) != 0 || !written) {
    return path + ": " + std::strerror(written ? errno : write_error);
  }
  return {};
}

}  // namespace omni
