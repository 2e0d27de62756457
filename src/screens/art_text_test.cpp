/*
 * Checks that WriteArtText and ReadArtText invert each other and that the written text has the
 * documented layout. Each test builds cells in a fixture function, writes them, sometimes edits
 * the text, and reads it back. Reading accepts CRLF line ends and lower-case hex digits. Each kind
 * of malformed text must raise ArtTextError carrying the 1-based line of the fault.
 */
#include "screens/art_text.h"

#include <gtest/gtest.h>

#include <string>

namespace omni {
namespace {

// Glyph bytes cycle through all 256 codes every 256 cells. Because 7 is odd, cell * 7 hits every
// attribute once in cells 0-255, and the added cell / 256 shifts each later block. For example,
// cell 300 gets glyph 44 and attribute (2100 + 1) mod 256 = 53.
ScreenCells EveryGlyphAndAttribute() {
  ScreenCells cells{};
  for (std::size_t cell = 0; cell < 2000; ++cell) {
    cells[cell * 2] = static_cast<uint8_t>(cell);
    cells[cell * 2 + 1] = static_cast<uint8_t>(cell * 7 + cell / 256);
  }
  return cells;
}

TEST(ArtText, EveryCharacterAndAttributeSurvivesTheRoundTrip) {
  const ScreenCells cells = EveryGlyphAndAttribute();
  // The comment holds a newline, so it must become more than one "#" line, and the reader must
  // skip them all.
  EXPECT_EQ(ReadArtText(WriteArtText(cells, "every byte\nin every colour")), cells);
}

// A blank screen in white on blue, with "OMNi" in the top left corner.
ScreenCells SmallPicture() {
  ScreenCells cells{};
  for (std::size_t cell = 0; cell < 2000; ++cell) {
    cells[cell * 2] = ' ';
    cells[cell * 2 + 1] = 0x1F;
  }
  // Sets only the glyph bytes of cells 0-3; their attribute bytes stay 0x1F.
  for (int i = 0; i < 4; ++i) cells[i * 2] = "OMNi"[i];
  return cells;
}

TEST(ArtText, WritesGlyphsWithoutTrailingBlanksThenTheTwoColourGrids) {
  const std::string text = WriteArtText(SmallPicture(), "a small picture");
  const std::string expected_start = "# a small picture\n[glyphs]\nOMNi\n\n";
  EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
  const std::size_t foreground = text.find("[foreground]\n");
  ASSERT_NE(foreground, std::string::npos);
  // Adding 13 skips the heading and its newline. The 0x1F attribute splits into foreground F and
  // background 1, so the first row is 80 such digits.
  EXPECT_EQ(text.substr(foreground + 13, 81), std::string(80, 'F') + "\n");
  const std::size_t background = text.find("[background]\n");
  ASSERT_NE(background, std::string::npos);
  EXPECT_EQ(text.substr(background + 13, 81), std::string(80, '1') + "\n");
}

TEST(ArtText, ReadsCrLfLineEndsAndLowerCaseDigits) {
  std::string text = WriteArtText(SmallPicture(), "");
  // After a replacement the new '\n' sits at at + 1, so the search resumes at at + 2 and does not
  // convert the same newline again.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
    text.replace(at, 1, "\r\n");
  }
  const std::size_t background = text.find("[background]");
  // Adding 14 skips "[background]\r\n" and lands on cell 0's background digit, so 'a' makes its
  // attribute 0xAF.
  text[background + 14] = 'a';
  ScreenCells expected = SmallPicture();
  expected[1] = 0xAF;
  EXPECT_EQ(ReadArtText(text), expected);
}

TEST(ArtText, RefusesWhatIsNotTheFormAndNamesTheLine) {
  const std::string good = WriteArtText(SmallPicture(), "comment");
  // Line 3 holds the first glyph row, line 29 the first foreground row, line 55 the first
  // background row.
  struct Fault {
    std::string_view what;
    std::string text;
    int line;
  };
  // Replaces the text of the given 1-based line but keeps its newline. The loop moves start past
  // line - 1 newlines, and the splice resumes at that line's own '\n'.
  const auto with_line = [&](int line, const std::string& replacement) {
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = good.find('\n', start) + 1;
    return good.substr(0, start) + replacement + good.substr(good.find('\n', start));
  };
  const Fault faults[] = {
      {"a glyph outside code page 437", with_line(3, "OMNi \u20AC"), 3},
      {"a control character", with_line(4, "a\tb"), 4},
      {"81 glyphs", with_line(5, std::string(81, 'x')), 5},
      {"broken UTF-8", with_line(6, "\xE2\x96"), 6},
      {"a short colour row", with_line(29, std::string(79, 'F')), 29},
      {"not a hex digit", with_line(56, std::string(79, '0') + "G"), 56},
      {"a missing heading", with_line(28, "[colours]"), 28},
      {"text after the grids", good + "more\n", 80},
      {"a missing row", good.substr(0, good.rfind('\n', good.size() - 2) + 1), 79},
  };
  // Only ArtTextError is caught, so any other exception fails the test by escaping it.
  for (const Fault& fault : faults) {
    try {
      ReadArtText(fault.text);
      ADD_FAILURE() << "accepted " << fault.what;
    } catch (const ArtTextError& error) {
      EXPECT_EQ(error.line(), fault.line) << fault.what << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace omni
