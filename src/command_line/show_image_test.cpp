#include "command_line/show_image.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "frontends/pictures/vga_font_file.h"
#include "screens/screen_images.h"
#include "testing/pc/png_reader.h"
#include "testing/pc/scratch_directory.h"
#include "testing/terminal/vterm_screen.h"

namespace omni {
namespace {

TEST(ParseImageNumber, TakesOnlyPlainDecimalsFrom0To15) {
  EXPECT_EQ(ParseImageNumber("0"), 0u);
  EXPECT_EQ(ParseImageNumber("15"), 15u);
  EXPECT_EQ(ParseImageNumber("07"), 7u);
  for (const char* bad : {"16", "-1", "", "x", "1x", " 3", "+3", "99999999999999999999"}) {
    EXPECT_FALSE(ParseImageNumber(bad).has_value()) << bad;
  }
}

// The rows as the terminal shows them: the colour escapes taken out.
std::vector<std::string> ShownRows(const std::string& rendered) {
  const std::string plain = std::regex_replace(rendered, std::regex("\x1B\\[[0-9;]*m"), "");
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < plain.size();) {
    const std::size_t end = plain.find('\n', start);
    rows.push_back(plain.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

std::size_t CodePoints(const std::string& utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) count += (static_cast<uint8_t>(byte) & 0xC0) != 0x80;
  return count;
}

constexpr ColourDepth kDepths[] = {ColourDepth::kTrueColour, ColourDepth::k256, ColourDepth::k16};

TEST(RenderScreenImage, ShowsEveryRowAsEightyGlyphs) {
  const std::vector<std::string> rows = ShownRows(RenderScreenImage(0, ColourDepth::kTrueColour));
  ASSERT_EQ(rows.size(), 25u);
  for (const std::string& row : rows) EXPECT_EQ(CodePoints(row), 80u) << row;
  EXPECT_NE(rows[17].find("[\u2190 \u2192] Selects, [CR] Chooses, [ESC] Exits."),
            std::string::npos);
}

// Text as a terminal device passes it to the terminal: each line feed after a carriage return.
std::string ThroughTerminalDevice(const std::string& text) {
  return std::regex_replace(text, std::regex("\n"), "\r\n");
}

// Every image, printed at each colour depth into a terminal of that depth with a row to spare for
// the last line feed, shows each cell's glyph, colours at that depth and blink.
TEST(RenderScreenImage, TheTerminalShowsTheImageInItsColoursAtItsDepth) {
  for (const ColourDepth depth : kDepths) {
    for (unsigned image = 0; image < unsigned{kScreenImageCount}; ++image) {
      testing::VtermScreen terminal({80, 26}, depth);
      terminal.Feed(ThroughTerminalDevice(RenderScreenImage(image, depth)));
      EXPECT_EQ(terminal.CellDifferences(ScreenImageFrame(image)), "")
          << "image " << image << ", depth " << static_cast<int>(depth);
    }
  }
}

TEST(RenderScreenImage, ShowsCode255AsABlank) {
  // The Telecom page has code 255 between two words of a label.
  EXPECT_NE(ShownRows(RenderScreenImage(14, ColourDepth::k16))[9].find(
                "How often (if at all) can you make cards?"),
            std::string::npos);
}

TEST(ShowImageCommand, PrintsTheImageOrRefusesAnythingButOneNumber) {
  std::string zero = "0";
  std::vector<char*> operands = {zero.data()};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ShowImageCommand(operands, ColourDepth::k256), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), RenderScreenImage(0, ColourDepth::k256));

  std::string sixteen = "16";
  const std::vector<std::vector<char*>> refused = {
      {}, {sixteen.data()}, {zero.data(), zero.data()}};
  for (const auto& bad : refused) {
    std::vector<char*> arguments = bad;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ShowImageCommand(arguments, ColourDepth::k256), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("0 to 15"), std::string::npos);
  }
}

// The PNG of an image is the image as the VGA shows it in mode 3: each cell's glyph from the
// font in the cell's standard colours, the line-drawing characters' ninth column continued, and
// no cursor.
TEST(SaveScreenImagePng, WritesTheImageAsTheVgaShowsIt) {
  const testing::ScratchDirectory scratch;
  const std::string file = scratch.path() / "menu.png";
  ASSERT_EQ(SaveScreenImagePng("0", file, ""), 0);
  const std::optional<VgaPicture> picture = testing::DecodePng(testing::ReadFile(file));
  ASSERT_TRUE(picture);
  const VgaFont font = LoadVgaFont("");
  constexpr uint32_t kStandardColours[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const auto cells = ScreenImageCells(0);
  int wrong = 0;
  for (int cell = 0; cell < 80 * 25; ++cell) {
    const uint8_t code = cells[cell * 2], attribute = cells[cell * 2 + 1];
    const uint32_t foreground = kStandardColours[attribute & 0x0F];
    const uint32_t background = kStandardColours[(attribute >> 4) & 0x07];
    for (int line = 0; line < 16; ++line) {
      const int y = cell / 80 * 16 + line;
      uint16_t dots = static_cast<uint16_t>(font[code][line] << 1);
      if (code >= 0xC0 && code <= 0xDF) dots |= (dots >> 1) & 1;
      for (int dot = 0; dot < 9; ++dot) {
        const uint32_t expected = (dots & (0x100 >> dot)) ? foreground : background;
        wrong += picture->at(cell % 80 * 9 + dot, y) != expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(SaveScreenImagePng("16", file, ""), 2);
  EXPECT_EQ(SaveScreenImagePng("0", scratch.path() / "no" / "such.png", ""), 1);
  EXPECT_EQ(SaveScreenImagePng("0", file, scratch.path() / "no-font.ttf"), 1);
}

}  // namespace
}  // namespace omni
