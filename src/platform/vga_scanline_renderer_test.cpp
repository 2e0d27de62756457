#include "platform/vga_scanline_renderer.h"

#include <gtest/gtest.h>

#include "platform/vga_ports.h"
#include "platform/vga_timing.h"

namespace omni {
namespace {

using namespace vga;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// A font whose glyphs say where a scan line came from: code c draws the byte c on every row,
// except kRowScanGlyph, which draws its row number; kSolidGlyph and kLineGlyph light all 8 dots.
constexpr uint8_t kRowScanGlyph = 0xFE;
constexpr uint8_t kSolidGlyph = 0xB1;  // outside the line-drawing range
constexpr uint8_t kLineGlyph = 0xC4;   // inside it
VgaFont ProbeFont() {
  VgaFont font{};
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < kGlyphHeight; ++row) {
      font[code][row] = code == kRowScanGlyph ? row : static_cast<uint8_t>(code);
    }
  }
  font[kSolidGlyph].fill(0xFF);
  font[kLineGlyph].fill(0xFF);
  return font;
}

// A VGA in mode 3 on a virtual clock, its registers written through the ports; the cursor is
// off unless a test turns it on.
struct Vga {
  Clock clock{Clock::Mode::kVirtual};
  VgaTextDisplay display{clock};
  VgaFont font = ProbeFont();

  Vga() {
    clock.Drive(&display);
    Crtc(kCursorStart, 0x20);
  }

  void Crtc(uint8_t index, uint8_t value) {
    display.WritePort(kCrtcIndex, index);
    display.WritePort(kCrtcData, value);
  }
  void Attribute(uint8_t index, uint8_t value) {
    display.ReadPort(kInputStatus1);
    display.WritePort(kAttributeController, index | kPaletteAddressSource);
    display.WritePort(kAttributeController, value);
  }
  void LineCompare(int line) {
    Crtc(kLineCompare, line & 0xFF);
    Crtc(kOverflow, static_cast<uint8_t>((display.crtc(kOverflow) & 0xEF) | ((line >> 4) & 0x10)));
    Crtc(kMaximumScanLine,
         static_cast<uint8_t>((display.crtc(kMaximumScanLine) & 0xBF) | ((line >> 3) & 0x40)));
  }
  void StartAddress(int cell) {
    Crtc(kStartAddressHigh, static_cast<uint8_t>(cell >> 8));
    Crtc(kStartAddressLow, static_cast<uint8_t>(cell & 0xFF));
  }
  void Cell(int cell, uint8_t code, uint8_t attribute = 0x0F) {
    display.memory()[cell * 2] = code;
    display.memory()[cell * 2 + 1] = attribute;
  }

  // The picture of frame `number`, rendered as the frame starts (frame 2 or later, so that
  // registers written before have been latched).
  // Runs to the end of frame `number`'s vertical retrace.
  void AfterRetrace(int64_t number) {
    clock.AdvanceTo(vga_timing::NsAtDot(number * vga_timing::kDotsPerFrame +
                                        vga_timing::kRetraceEndLine * vga_timing::kDotsPerLine));
  }

  VgaPicture Frame(int64_t number) {
    clock.AdvanceTo(vga_timing::NsAtDot(number * vga_timing::kDotsPerFrame));
    EXPECT_EQ(display.ShownFrame().number, number);
    VgaPicture picture;
    RenderScanLines(display, font, picture);
    return picture;
  }
};

// The byte that 8 dots from x draw in white on black.
int Byte(const VgaPicture& picture, int x, int y) {
  int byte = 0;
  for (int dot = 0; dot < 8; ++dot) {
    const uint32_t pixel = picture.at(x + dot, y);
    if (pixel != kWhite && pixel != kBlack) return -1;
    byte = byte << 1 | (pixel == kWhite);
  }
  return byte;
}

// Where scan line y comes from, when every memory row starts with a cell naming the row and a
// cell naming the row scan: (row's name, row scan).
std::pair<int, int> Source(const VgaPicture& picture, int y) {
  return {Byte(picture, 0, y), Byte(picture, 9, y)};
}

// Page 0 rows are named 1-25, the rows of page 1 (cell 2000 on, where the slides put the
// picture coming in) 101-125.
void NameRows(Vga& vga) {
  for (int row = 0; row < 25; ++row) {
    vga.Cell(row * 80, static_cast<uint8_t>(1 + row));
    vga.Cell(row * 80 + 1, kRowScanGlyph);
    vga.Cell(2000 + row * 80, static_cast<uint8_t>(101 + row));
    vga.Cell(2000 + row * 80 + 1, kRowScanGlyph);
  }
}

TEST(VgaScanLineRenderer, SplitShowsPageZeroFromItsLineOn) {
  struct Case {
    int line_compare, y;
    std::pair<int, int> source;
  };
  const Case kCases[] = {
      {372, 371, {101 + 23, 3}},  // above the split: page 1, row 23, fourth line
      {372, 372, {1, 0}},         // the split line itself: page 0 from its top
      {372, 399, {2, 11}},
      {385, 399, {1, 14}},  // the last step of a slide out: 15 lines of page 0's top row
      {28, 27, {102, 11}},  // a split inside the second character row
      {28, 28, {1, 0}},
      {0, 0, {1, 0}},  // split at 0: page 0 whole, whatever the start address
      {0, 399, {25, 15}},
      {400, 399, {125, 15}},  // 400 and beyond: no split
      {1023, 399, {125, 15}},
  };
  for (const Case& c : kCases) {
    Vga vga;
    NameRows(vga);
    vga.StartAddress(2000);
    vga.LineCompare(c.line_compare);
    EXPECT_EQ(Source(vga.Frame(2), c.y), c.source)
        << "split " << c.line_compare << ", line " << c.y;
  }
}

TEST(VgaScanLineRenderer, EverySplitLineStartsPageZero) {
  Vga vga;
  NameRows(vga);
  vga.StartAddress(2000);
  for (int line = 1; line < 400; ++line) {
    vga.LineCompare(line);
    const VgaPicture picture = vga.Frame(2 + line);
    ASSERT_EQ(Source(picture, line), std::make_pair(1, 0)) << line;
    ASSERT_EQ(Source(picture, line - 1), std::make_pair(101 + (line - 1) / 16, (line - 1) % 16))
        << line;
  }
}

TEST(VgaScanLineRenderer, PresetRowScanMovesThePictureUpAboveTheSplitOnly) {
  for (int preset = 0; preset < 16; ++preset) {
    Vga vga;
    NameRows(vga);
    vga.Crtc(kPresetRowScan, static_cast<uint8_t>(preset));
    vga.LineCompare(200);
    const VgaPicture picture = vga.Frame(2);
    EXPECT_EQ(Source(picture, 0), std::make_pair(1, preset)) << preset;
    EXPECT_EQ(Source(picture, 16 - preset), std::make_pair(2, 0)) << preset;
    EXPECT_EQ(Source(picture, 199), std::make_pair(1 + (199 + preset) / 16, (199 + preset) % 16))
        << preset;
    EXPECT_EQ(Source(picture, 200), std::make_pair(1, 0)) << preset;  // no preset below the split
  }
}

TEST(VgaScanLineRenderer, RegistersTakeEffectWhenTheBeamLatchesThem) {
  Vga vga;
  NameRows(vga);
  vga.AfterRetrace(2);
  vga.StartAddress(2000);
  vga.Crtc(kPresetRowScan, 5);
  // The preset row scan is taken at a frame's start, the start address at the retrace after it:
  // the next frame moves up by 5 lines on the old start address, the one after shows page 1.
  EXPECT_EQ(Source(vga.Frame(3), 0), std::make_pair(1, 5));
  EXPECT_EQ(Source(vga.Frame(4), 0), std::make_pair(101, 5));
}

// Pel panning: the register value, the dots the picture moves left.
TEST(VgaScanLineRenderer, PelPanningShiftsByDotsWithTheNinthColumnAtTheCellEdge) {
  const std::pair<uint8_t, int> kPanning[] = {{8, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4},
                                              {4, 5}, {5, 6}, {6, 7}, {7, 8}};
  // Row 0: a line-drawing glyph (ninth dot lit), a solid glyph outside that range (ninth dot
  // dark), then blanks, and at cell 80, just past the right edge, a solid glyph in light red.
  auto set_up = [](Vga& vga) {
    vga.Cell(0, kLineGlyph);
    vga.Cell(1, kSolidGlyph);
    for (int cell = 2; cell < 80; ++cell) vga.Cell(cell, 0);
    vga.Cell(80, kSolidGlyph, 0x0C);
  };
  Vga still;
  set_up(still);
  const VgaPicture unshifted = still.Frame(2);
  // The ninth column rule, unshifted: dot 8 continues the line, dot 17 is background.
  EXPECT_EQ(unshifted.at(8, 0), kWhite);
  EXPECT_EQ(unshifted.at(17, 0), kBlack);
  EXPECT_EQ(unshifted.at(719, 0), kBlack);

  for (const auto& [value, shift] : kPanning) {
    Vga vga;
    set_up(vga);
    vga.Attribute(kHorizontalPelPanning, value);
    const VgaPicture picture = vga.Frame(2);
    for (int x = 0; x < VgaPicture::kWidth - shift; ++x) {
      ASSERT_EQ(picture.at(x, 0), unshifted.at(x + shift, 0))
          << "value " << int{value} << ", x " << x;
    }
    // The cell after the 80th comes in at the right edge, its first dots first.
    for (int x = VgaPicture::kWidth - shift; x < VgaPicture::kWidth; ++x) {
      ASSERT_EQ(picture.at(x, 0), 0xFF5555u) << "value " << int{value} << ", x " << x;
    }
  }
}

TEST(VgaScanLineRenderer, NinthColumnIsBackgroundWithLineGraphicsOff) {
  Vga vga;
  vga.Cell(0, kLineGlyph);
  vga.Attribute(kModeControl, kModeBlink);
  EXPECT_EQ(vga.Frame(2).at(8, 0), kBlack);
}

TEST(VgaScanLineRenderer, PanningBelowTheSplitFollowsTheModeControl) {
  for (const bool pan_below : {true, false}) {
    Vga vga;
    NameRows(vga);
    vga.LineCompare(100);
    vga.Attribute(kHorizontalPelPanning, 3);  // 4 dots
    vga.Attribute(kModeControl,
                  kModeBlink | kModeLineGraphics | (pan_below ? 0 : kModePanBelowSplitOff));
    const VgaPicture picture = vga.Frame(2);
    EXPECT_EQ(Byte(picture, 0, 100), pan_below ? (1 << 4) & 0xFF : 1) << pan_below;
  }
}

TEST(VgaScanLineRenderer, BlinkingCharactersShowSixteenFramesAndHideSixteen) {
  const std::pair<int64_t, bool> kFrames[] = {{2, true},   {15, true}, {16, false},
                                              {31, false}, {32, true}, {48, false}};
  for (const auto& [frame, shown] : kFrames) {
    Vga vga;
    vga.Cell(0, kSolidGlyph, 0x8F);  // blinking white on black
    vga.Cell(1, kSolidGlyph, 0x0F);  // steady
    const VgaPicture picture = vga.Frame(frame);
    EXPECT_EQ(picture.at(0, 0), shown ? kWhite : kBlack) << frame;
    EXPECT_EQ(picture.at(9, 0), kWhite) << frame;
  }
}

TEST(VgaScanLineRenderer, WithBlinkOffBitSevenBrightensTheBackground) {
  Vga vga;
  vga.Cell(0, 0, 0x90);  // blue background, bit 7 set
  EXPECT_EQ(vga.Frame(16).at(0, 0), 0x0000AAu);
  vga.Attribute(kModeControl, kModeLineGraphics);
  EXPECT_EQ(vga.Frame(17).at(0, 0), 0x5555FFu);
}

TEST(VgaScanLineRenderer, CursorCoversItsScanLinesOfItsCellAndBlinks) {
  struct Case {
    uint8_t start, end;
    int64_t frame;
    int first_line, last_line;  // -1: no cursor
  };
  const Case kCases[] = {
      {13, 14, 2, 13, 14},         // the underline
      {0, 15, 2, 0, 15},           // a block
      {13, 14, 8, -1, -1},         // the off half of its blink
      {13, 14, 16, 13, 14},        // on again
      {0x20 | 13, 14, 2, -1, -1},  // turned off
      {14, 13, 2, -1, -1},         // start below end: no cursor
  };
  for (const Case& c : kCases) {
    Vga vga;
    vga.Cell(2 * 80 + 5, 0, 0x0E);  // the cursor's cell: blank, yellow on black
    vga.Crtc(kCursorLocationHigh, 0);
    vga.Crtc(kCursorLocationLow, 2 * 80 + 5);
    vga.Crtc(kCursorStart, c.start);
    vga.Crtc(kCursorEnd, c.end);
    const VgaPicture picture = vga.Frame(c.frame);
    for (int line = 0; line < 16; ++line) {
      const bool lit = line >= c.first_line && line <= c.last_line;
      for (const int x : {45, 53}) {  // the cell's first and ninth dots
        EXPECT_EQ(picture.at(x, 32 + line), lit ? 0xFFFF55u : kBlack)
            << int{c.start} << "-" << int{c.end} << " frame " << c.frame << " line " << line;
      }
      EXPECT_EQ(picture.at(54, 32 + line), kBlack);  // the next cell
    }
  }
}

TEST(VgaScanLineRenderer, TellsWhetherThePictureHasSomethingThatBlinks) {
  struct Case {
    const char* what;
    uint8_t attribute, mode_control, cursor_start;
    int cursor_cell;
    int64_t frame;
    bool blinks;
  };
  const Case kCases[] = {
      {"nothing", 0x0F, kModeBlink | kModeLineGraphics, 0x20, 0, 2, false},
      {"a blinking character, shown", 0x8F, kModeBlink, 0x20, 0, 2, true},
      {"a blinking character, hidden", 0x8F, kModeBlink, 0x20, 0, 16, true},
      {"bit 7 with blink mode off", 0x8F, kModeLineGraphics, 0x20, 0, 2, false},
      {"the cursor, shown", 0x0F, kModeBlink, 13, 0, 2, true},
      {"the cursor, in its off phase", 0x0F, kModeBlink, 13, 0, 8, true},
      {"the cursor in a cell not on the screen", 0x0F, kModeBlink, 13, 3000, 2, false},
  };
  for (const Case& c : kCases) {
    Vga vga;
    vga.Cell(0, 'x', c.attribute);
    vga.Attribute(kModeControl, c.mode_control);
    vga.Crtc(kCursorStart, c.cursor_start);
    vga.Crtc(kCursorLocationHigh, static_cast<uint8_t>(c.cursor_cell >> 8));
    vga.Crtc(kCursorLocationLow, static_cast<uint8_t>(c.cursor_cell & 0xFF));
    vga.Frame(c.frame);
    VgaPicture picture;
    EXPECT_EQ(RenderScanLines(vga.display, vga.font, picture), c.blinks) << c.what;
  }
}

TEST(VgaScanLineRenderer, NextBlinkFrameFollowsWhatCanBlink) {
  Vga vga;
  vga.Attribute(kModeControl, kModeLineGraphics);  // blink mode off, cursor off: nothing blinks
  EXPECT_EQ(NextBlinkFrame(vga.display, 5), INT64_MAX);
  vga.Attribute(kModeControl, kModeLineGraphics | kModeBlink);
  EXPECT_EQ(NextBlinkFrame(vga.display, 5), 16);
  EXPECT_EQ(NextBlinkFrame(vga.display, 16), 32);
  vga.Crtc(kCursorStart, 13);
  EXPECT_EQ(NextBlinkFrame(vga.display, 5), 8);
  EXPECT_EQ(NextBlinkFrame(vga.display, 8), 16);
}

TEST(VgaScanLineRenderer, DacAndPaletteChangesReachThePixels) {
  Vga vga;
  vga.Cell(0, kSolidGlyph, 0x06);  // brown: palette register 6 is 0x14
  vga.Cell(1, kSolidGlyph, 0x07);
  EXPECT_EQ(vga.Frame(2).at(0, 0), 0xAA5500u);
  // A fade step: DAC entry 7 (light grey) to 10, 20, 63 of 63.
  vga.display.WritePort(kDacWriteIndex, 7);
  for (const uint8_t component : {10, 20, 63}) vga.display.WritePort(kDacData, component);
  EXPECT_EQ(vga.Frame(3).at(9, 0), 0x2851FFu);
  // Palette register 6 pointed at DAC entry 7.
  vga.Attribute(6, 7);
  EXPECT_EQ(vga.Frame(4).at(0, 0), 0x2851FFu);
}

TEST(VgaScanLineRenderer, OffsetLaysRowsOutAndWindowsRunOnIntoTheNextRow) {
  Vga vga;
  vga.Crtc(kOffset, 80);  // 160-cell rows
  vga.StartAddress(154);
  vga.Cell(154, 7);
  vga.Cell(160, 8);  // row 1's first cell, shown after row 0's last six
  vga.Cell(154 + 160, 9);
  const VgaPicture picture = vga.Frame(2);
  EXPECT_EQ(Byte(picture, 0, 0), 7);
  EXPECT_EQ(Byte(picture, 6 * 9, 0), 8);
  EXPECT_EQ(Byte(picture, 0, 16), 9);
}

}  // namespace
}  // namespace omni
