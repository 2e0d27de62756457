/*
 * Tests the VGA register helpers on a HeadlessPc, whose virtual clock drives a modelled beam.
 * Register values are read back through the display model, and the beam's scan line is worked out
 * from the clock, so each test can check both what was written and when the call returned. The
 * cases give worked numbers for how lines and pixel positions are split over the CRTC and
 * attribute registers.
 */
#include "effects/vga_registers.h"

#include <gtest/gtest.h>

#include "platform/vga_ports.h"
#include "platform/vga_timing.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

using vga_timing::kDotsPerFrame;
using vga_timing::kDotsPerLine;

// The scan line the beam is on now (0-448).
int BeamLine(Pc& pc) {
  // The dot count since the clock's start, reduced modulo one frame and divided by the dots of one
  // line, gives the current scan line.
  const int64_t dot = vga_timing::DotsAt(pc.clock().Now());
  return static_cast<int>(dot % kDotsPerFrame / kDotsPerLine);
}

bool InVerticalRetrace(Pc& pc) {
  return BeamLine(pc) >= vga_timing::kRetraceStartLine &&
         BeamLine(pc) < vga_timing::kRetraceEndLine;
}

// Reads the register straight from the display model, not through the index and data ports.
uint8_t Crtc(Pc& pc, uint8_t index) {
  return pc.display().crtc(index);
}

// Writes through the ports, as the code under test does; used to preload the bits a setter must
// keep.
void PutCrtc(Pc& pc, uint8_t index, uint8_t value) {
  pc.PortOut(vga::kCrtcIndex, index);
  pc.PortOut(vga::kCrtcData, value);
}

// Lets the display show at least one whole frame with the registers as they are.
void ShowAFrame(Pc& pc) {
  pc.Delay(20);
}

TEST(WaitVerticalRetrace, WaitsForTheRetraceAndReturnsAtOnceInsideIt) {
  testing::HeadlessPc machine;
  // From time zero the first wait ends exactly at the first line of the retrace, still within the
  // first frame.
  WaitVerticalRetrace(machine.pc);
  EXPECT_EQ(BeamLine(machine.pc), vga_timing::kRetraceStartLine);
  EXPECT_LT(machine.pc.clock().Now(), vga_timing::kFrameNs);

  const int64_t inside = machine.pc.clock().Now();
  WaitVerticalRetrace(machine.pc);
  // Already inside the retrace, the wait costs a single status read.
  EXPECT_EQ(machine.pc.clock().Now() - inside, vga_timing::kPortAccessNs);  // one status read
}

TEST(SetLineCompare, SpreadsTheLineOverThreeRegistersKeepingTheOtherBits) {
  struct Case {
    uint16_t line;
    bool bit8, bit9;
  };
  // For example, 500 is 0x1F4: bit 8 set, low byte 0xF4. 512 is 0x200: only bit 9, which (512 >>
  // 3) & 0x40 carries to 0x40.
  const Case cases[] = {{0, false, false},  {255, false, false}, {256, true, false},
                        {400, true, false}, {500, true, false},  {511, true, false},
                        {512, false, true}, {1023, true, true}};
  testing::HeadlessPc machine;
  for (const Case& c : cases) {
    // Presetting the neighbouring bits both clear and set shows they survive either way.
    for (uint8_t others : {uint8_t{0x00}, uint8_t{0xFF}}) {
      SCOPED_TRACE(::testing::Message() << "line " << c.line << ", other bits " << int{others});
      PutCrtc(machine.pc, vga::kOverflow, others);
      PutCrtc(machine.pc, vga::kMaximumScanLine, others);
      SetLineCompare(machine.pc, c.line);
      EXPECT_EQ(machine.pc.display().LineCompare(), c.line);
      EXPECT_EQ(Crtc(machine.pc, vga::kLineCompare), c.line & 0xFF);
      EXPECT_EQ(Crtc(machine.pc, vga::kOverflow), (others & 0xEF) | (c.bit8 ? 0x10 : 0));
      EXPECT_EQ(Crtc(machine.pc, vga::kMaximumScanLine), (others & 0xBF) | (c.bit9 ? 0x40 : 0));
      EXPECT_TRUE(InVerticalRetrace(machine.pc));
    }
  }
}

TEST(SetLineCompare, ShowsVideoPageZeroBelowTheSplitWhateverTheStartAddress) {
  struct Case {
    uint16_t line;
    int first_row_of_page_0;  // display rows above it show the start address's page
  };
  // A character row shows the split's side that its middle scan line (16 row + 8) is on.
  const Case cases[] = {{0, 0}, {200, 12}, {385, 24}, {400, 25}, {500, 25}};
  testing::HeadlessPc machine;
  auto memory = machine.pc.TextVideoMemory();
  // Page 0 (bytes 0-3999) holds '0' and page 1 holds '1'; scrolling to page 1 makes rows above the
  // split show '1'.
  for (int i = 0; i < 8000; i += 2) memory[i] = i < 4000 ? '0' : '1';
  SetVerticalScroll(machine.pc, 400);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.line);
    SetLineCompare(machine.pc, c.line);
    ShowAFrame(machine.pc);
    const ComposedFrame frame = machine.pc.display().Compose();
    for (int row = 0; row < 25; ++row) {
      EXPECT_EQ(frame.at(0, row).glyph, row < c.first_row_of_page_0 ? '1' : '0') << "row " << row;
    }
  }
}

TEST(SetVerticalScroll, WritesStartAddressAndPresetRowScan) {
  struct Case {
    uint16_t scan_line;
    uint8_t start_high, start_low, preset_row_scan;
  };
  // 400 / 16 * 80 = 2000 = 0x07D0. For 23, 23 / 16 = 1 row gives start 80 = 0x50, and 23 & 0x0F =
  // 7 is the preset row scan.
  const Case cases[] = {{0, 0x00, 0x00, 0}, {400, 0x07, 0xD0, 0}, {23, 0x00, 0x50, 7}};
  testing::HeadlessPc machine;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scan line " << c.scan_line);
    // The whole register is overwritten with the low four bits, so the high bits of 0xEF must come
    // out cleared.
    PutCrtc(machine.pc, vga::kPresetRowScan, 0xEF);  // bits 4-7 are cleared as well
    SetVerticalScroll(machine.pc, c.scan_line);
    EXPECT_EQ(Crtc(machine.pc, vga::kStartAddressHigh), c.start_high);
    EXPECT_EQ(Crtc(machine.pc, vga::kStartAddressLow), c.start_low);
    EXPECT_EQ(Crtc(machine.pc, vga::kPresetRowScan), c.preset_row_scan);
    EXPECT_EQ(BeamLine(machine.pc), vga_timing::kRetraceStartLine);
  }
}

TEST(SetHorizontalScroll, WorkedValues) {
  struct Case {
    int16_t x;
    uint16_t y;
    uint16_t start;
    uint8_t panning, row_scan;
  };
  // For example, 720 / 9 = 80 with (720 + 8) % 9 = 8; x = 1 gives panning 9 % 9 = 0. For (9, 37):
  // 9 / 9 = 1 plus 37 / 16 = 2 rows of 160 gives 321, and 37 & 0x0F = 5.
  const Case cases[] = {{720, 0, 80, 8, 0},
                        {8, 0, 0, 7, 0},
                        {1, 0, 0, 0, 0},
                        {1386, 0, 154, 8, 0},
                        {9, 37, 321, 8, 5}};
  testing::HeadlessPc machine;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << ", y " << c.y);
    // Unlike SetVerticalScroll, bits 5-7 (0xE0) are kept and only the low bits are replaced.
    PutCrtc(machine.pc, vga::kPresetRowScan, 0xEA);  // bits 5-7 stay
    SetHorizontalScroll(machine.pc, c.x, c.y);
    EXPECT_EQ(machine.pc.display().StartAddress(), c.start);
    EXPECT_EQ(machine.pc.display().attribute(vga::kHorizontalPelPanning), c.panning);
    EXPECT_EQ(Crtc(machine.pc, vga::kPresetRowScan), 0xE0 | c.row_scan);
    EXPECT_EQ(BeamLine(machine.pc), vga_timing::kRetraceStartLine);
  }
}

TEST(SetHorizontalScroll, EveryWindowPositionOfTheVirtualScreen) {
  testing::HeadlessPc machine;
  // Covers all 160 cells of 9 pixels: x from 0 to 1439.
  for (int16_t x = 0; x < 1440; ++x) {
    SetHorizontalScroll(machine.pc, x, 0);
    ASSERT_EQ(machine.pc.display().StartAddress(), x / 9) << "x " << x;
    ASSERT_EQ(machine.pc.display().attribute(vga::kHorizontalPelPanning), (x + 8) % 9) << "x " << x;
  }
}

TEST(SetHorizontalScroll, WindowRunsOnIntoTheNextVirtualRow) {
  testing::HeadlessPc machine;
  // Cell n holds n mod 251, so every cell of the first rows differs from its neighbours.
  auto memory = machine.pc.TextVideoMemory();
  // 26 rows are filled, because the bottom display row runs on into virtual row 26.
  for (int cell = 0; cell < 160 * 26; ++cell) memory[2 * cell] = static_cast<uint8_t>(cell % 251);
  // With rows 160 cells wide, each display row starts 160 cells after the one above.
  SetVirtualWidth(machine.pc, 160, 25);
  SetHorizontalScroll(machine.pc, 1386, 0);
  ShowAFrame(machine.pc);
  const ComposedFrame frame = machine.pc.display().Compose();
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      // The last 6 cells of the row's own virtual row, then the first 74 of the next one.
      ASSERT_EQ(frame.at(column, row).glyph, (160 * row + 154 + column) % 251)
          << "column " << column << ", row " << row;
    }
  }
}

TEST(SetVirtualWidth, SetsOffsetAndBiosGeometryOnly) {
  testing::HeadlessPc machine;
  machine.pc.SetTextMode3();
  BiosDataArea& bios = machine.pc.bios();
  // A marker in a field SetVirtualWidth must not touch.
  bios.WriteByte(BiosDataArea::kCharacterHeight, 0xA5);
  SetVirtualWidth(machine.pc, 160, 25);
  EXPECT_EQ(Crtc(machine.pc, vga::kOffset), 80);
  EXPECT_EQ(bios.ReadWord(BiosDataArea::kColumns), 160);
  EXPECT_EQ(bios.ReadByte(BiosDataArea::kRowsMinusOne), 24);
  // 160 columns * 25 rows * 2 bytes = 8000.
  EXPECT_EQ(bios.ReadWord(BiosDataArea::kPageSize), 8000);
  EXPECT_EQ(bios.ReadByte(BiosDataArea::kCharacterHeight), 0xA5);
  EXPECT_TRUE(InVerticalRetrace(machine.pc));
}

}  // namespace
}  // namespace omni
