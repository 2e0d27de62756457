/*
 * Checks that EncodePng yields a PNG whose pixels decode back to the same picture, and that
 * SavePng refuses to replace an existing file when asked to keep it, replaces it otherwise and
 * reports an unwritable path. Decode reads results back through libpng for comparison.
 */
#include "platform/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace omni {
namespace {

// The picture a PNG holds, read back through libpng.
VgaPicture Decode(const std::vector<uint8_t>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  EXPECT_EQ(image.width, unsigned{VgaPicture::kWidth});
  EXPECT_EQ(image.height, unsigned{VgaPicture::kHeight});
  // Asking libpng for 8-bit RGB makes each pixel three bytes, which the loop packs as 0xRRGGBB.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use tightly packed rows.
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  VgaPicture picture;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return picture;
}

VgaPicture Gradient() {
  VgaPicture picture;
  for (int y = 0; y < VgaPicture::kHeight; ++y) {
    for (int x = 0; x < VgaPicture::kWidth; ++x) {
      picture.pixels[y * VgaPicture::kWidth + x] =
          static_cast<uint32_t>(x * 0x10203 + y * 0x30201) & 0xFFFFFF;
    }
  }
  return picture;
}

TEST(PngFile, KeepsEveryPixel) {
  const VgaPicture picture = Gradient();
  EXPECT_EQ(Decode(EncodePng(picture)), picture);
}

TEST(PngFile, SavingKeepsAnExistingFileWhenAsked) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("omniapp-png-test-" + std::to_string(getpid()));
  const VgaPicture picture = Gradient();
  ASSERT_EQ(SavePng(path, picture, true), "");
  // Keeping is asked, so this must fail and leave the gradient in place, as read back below.
  const std::string error = SavePng(path, VgaPicture{}, true);
  EXPECT_NE(error.find("exists"), std::string::npos) << error;
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> saved((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(Decode(saved), picture);
  EXPECT_EQ(SavePng(path, VgaPicture{}, false), "");  // replaced when not asked to keep it
  std::filesystem::remove(path);
  EXPECT_NE(SavePng("/nonexistent/dir/x.png", picture, false), "");
}

}  // namespace
}  // namespace omni
