/*
 * Checks ClassicSgr against a table of pen and attribute pairs, the folding of bright backgrounds
 * into the blink bit, and that no glyph is written as a control byte.
 */
#include "frontends/terminal/classic_colour.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

// Only SGR 0, 1, 5, 30-37 and 40-47, and no more of them than the change needs.
TEST(ClassicColour, SgrFromPenToAttribute) {
  const struct {
    const char* what;
    ClassicPen pen;
    ClassicAttribute attribute;
    const char* sgr;
  } kCases[] = {
      {"nothing known: a reset", {}, {7, 0, false}, "\x1b[0;37;40m"},
      {"after a reset", kClassicPenAfterReset, {7, 0, false}, "\x1b[37;40m"},
      {"bright foreground", kClassicPenAfterReset, {11, 1, false}, "\x1b[1;33;41m"},
      {"blink bit", kClassicPenAfterReset, {2, 4, true}, "\x1b[5;32;44m"},
      {"bright and blinking, nothing known", {}, {15, 4, true}, "\x1b[1;5;37;44m"},
      {"nothing to change", {2, 4, false, true}, {2, 4, true}, ""},
      {"background only", {2, 4, false, false}, {2, 6, false}, "\x1b[46m"},
      {"bright again", {2, 4, false, false}, {10, 4, false}, "\x1b[1m"},
      {"brightness off: a reset", {2, 4, true, false}, {2, 4, false}, "\x1b[0;32;44m"},
      {"blink bit off: a reset", {7, 0, true, true}, {15, 0, false}, "\x1b[0;1;37;40m"},
  };
  // In the last case the reset forgets the pen's background, so 40 is written again although the
  // background was already 0.
  for (const auto& c : kCases) {
    ClassicPen pen = c.pen;
    EXPECT_EQ(ClassicSgr(pen, c.attribute), c.sgr) << c.what;
    // Each sequence must leave the pen holding the attribute, so a second call with the same
    // attribute writes nothing.
    EXPECT_EQ(ClassicSgr(pen, c.attribute), "") << c.what << ": the pen has it now";
  }
}

// The VGA's bit 7 is one bit: a bright background and a blinking cell both set it.
TEST(ClassicColour, BrightBackgroundsTakeTheBlinkBit) {
  // Background 9 has the bright bit: it becomes 1 with the blink bit set, as a blinking cell also
  // gets, and with neither the bit stays off.
  EXPECT_EQ(ToClassicAttribute(15, 9, false), (ClassicAttribute{15, 1, true}));
  EXPECT_EQ(ToClassicAttribute(4, 1, true), (ClassicAttribute{4, 1, true}));
  EXPECT_EQ(ToClassicAttribute(4, 1, false), (ClassicAttribute{4, 1, false}));
}

TEST(ClassicColour, GlyphBytesAreTheCodePagesOwnAndNeverControls) {
  EXPECT_EQ(ClassicGlyphByte('A'), 'A');
  EXPECT_EQ(ClassicGlyphByte(0xB0), '\xB0');  // ░
  EXPECT_EQ(ClassicGlyphByte(0xDB), '\xDB');  // █
  EXPECT_EQ(ClassicGlyphByte(0x10), '>');     // ►
  EXPECT_EQ(ClassicGlyphByte(0x1F), 'v');     // ▼
  // Every one of the 256 glyphs must map to a byte from 0x20 up, other than 0x7F.
  for (int glyph = 0; glyph < 256; ++glyph) {
    const auto byte = static_cast<uint8_t>(ClassicGlyphByte(static_cast<uint8_t>(glyph)));
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << glyph;
  }
}

}  // namespace
}  // namespace omni
