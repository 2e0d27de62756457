/*
 * Tests that a PNG keeps every pixel through a round trip, and that saving honours keep_existing,
 * leaves the earlier file intact, and reports failures as text.
 */
#include "frontends/pictures/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/pc/png_reader.h"
#include "testing/pc/scratch_directory.h"

namespace omni {
namespace {

// The picture a PNG holds, read back through libpng.
VgaPicture Decode(const std::vector<uint8_t>& png) {
  const std::optional<VgaPicture> picture =
      testing::DecodePng({reinterpret_cast<const char*>(png.data()), png.size()});
  EXPECT_TRUE(picture) << "not a 720x400 PNG";
  return picture.value_or(VgaPicture{});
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
  const testing::ScratchDirectory scratch;
  const std::filesystem::path path = scratch.path() / "picture.png";
  const VgaPicture picture = Gradient();
  ASSERT_EQ(SavePng(path, picture, true), "");
  const std::string error = SavePng(path, VgaPicture{}, true);
  // An exclusive open of an existing file fails with EEXIST, whose message holds this word.
  EXPECT_NE(error.find("exists"), std::string::npos) << error;
  // The first picture must still be there, not the blank one refused above.
  EXPECT_EQ(testing::DecodePng(testing::ReadFile(path)), picture);
  EXPECT_EQ(SavePng(path, VgaPicture{}, false), "");  // replaced when not asked to keep it
  // A directory that does not exist makes the open fail.
  EXPECT_NE(SavePng("/nonexistent/dir/x.png", picture, false), "");
}

}  // namespace
}  // namespace omni
