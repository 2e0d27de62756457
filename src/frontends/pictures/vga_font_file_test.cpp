#include "frontends/pictures/vga_font_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace omni {
namespace {

// A glyph as rows of '#' (dot lit) and '.', as in the fixture file.
std::string Drawn(const GlyphRows& glyph) {
  std::string text;
  for (const uint8_t row : glyph) {
    for (int dot = 0; dot < kGlyphWidth; ++dot) text += (row & (0x80 >> dot)) ? '#' : '.';
    text += '\n';
  }
  return text;
}

// The fixture: "code 0xNN" lines, each followed by the glyph's 16 rows.
std::map<int, std::string> ReviewedGlyphs() {
  std::ifstream file(std::filesystem::path(__FILE__).parent_path() / "testdata" / "vga_glyphs.txt");
  std::map<int, std::string> glyphs;
  std::string line;
  int code = -1;
  while (std::getline(file, line)) {
    if (line.starts_with("code ")) {
      code = std::stoi(line.substr(5), nullptr, 16);
    } else if (code >= 0 && !line.empty()) {
      glyphs[code] += line + '\n';
    }
  }
  return glyphs;
}

TEST(VgaFont, SystemFontGlyphsAreTheRomBitmaps) {
  const std::string file = FindVgaFontFile();
  ASSERT_FALSE(file.empty()) << "the package fonts-pc is not installed";
  const VgaFont font = RasterizeVgaFont(file);
  const std::map<int, std::string> reviewed = ReviewedGlyphs();
  ASSERT_EQ(reviewed.size(), 6u);
  for (const auto& [code, glyph] : reviewed) {
    EXPECT_EQ(Drawn(font[code]), glyph) << "code 0x" << std::hex << code;
  }
  // Every code but the blanks (0, space, 255) draws something, and the full block fills the
  // cell: a glyph at the wrong size or place would not.
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 0 || code == ' ' || code == 255;
    EXPECT_EQ(Drawn(font[code]).find('#') == std::string::npos, blank) << code;
  }
}

TEST(VgaFont, MissingOrWrongFontsAreClearErrors) {
  try {
    RasterizeVgaFont("/nonexistent/font.ttf");
    FAIL() << "no error";
  } catch (const FontError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/font.ttf"), std::string::npos);
  }
  // A font whose glyphs do not fit the 8x16 cell at 16 pixels: the VGA font of 9-dot cells.
  EXPECT_THROW(RasterizeVgaFont("/usr/share/fonts/pc/Px_IBM_VGA9.ttf"), FontError);
}

}  // namespace
}  // namespace omni
