#include "platform/vga_text_display.h"

#include <gtest/gtest.h>

#include "platform/bios_data_area.h"
#include "platform/vga_ports.h"
#include "platform/vga_timing.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

using namespace vga;

void WriteCrtc(Pc& pc, uint8_t index, uint8_t value) {
  pc.PortOut(kCrtcIndex, index);
  pc.PortOut(kCrtcData, value);
}

uint8_t ReadCrtc(Pc& pc, uint8_t index) {
  pc.PortOut(kCrtcIndex, index);
  return pc.PortIn(kCrtcData);
}

void WriteAttribute(Pc& pc, uint8_t index, uint8_t value) {
  pc.PortIn(kInputStatus1);
  pc.PortOut(kAttributeController, index);
  pc.PortOut(kAttributeController, value);
}

void SetLineCompareRegisters(Pc& pc, uint16_t line) {
  WriteCrtc(pc, kLineCompare, line & 0xFF);
  WriteCrtc(pc, kOverflow,
            static_cast<uint8_t>((ReadCrtc(pc, kOverflow) & 0xEF) | ((line >> 4) & 0x10)));
  WriteCrtc(pc, kMaximumScanLine,
            static_cast<uint8_t>((ReadCrtc(pc, kMaximumScanLine) & 0xBF) | ((line >> 3) & 0x40)));
}

void SetStartAddress(Pc& pc, uint16_t cell) {
  WriteCrtc(pc, kStartAddressHigh, cell >> 8);
  WriteCrtc(pc, kStartAddressLow, cell & 0xFF);
}

// Every cell of video memory shows a glyph of its own number (mod 251), so a row of a frame
// tells which cells it came from.
uint8_t GlyphOfCell(int cell) {
  return static_cast<uint8_t>(cell % 251);
}
void NumberEveryCell(Pc& pc) {
  auto memory = pc.TextVideoMemory();
  for (int cell = 0; cell < kVideoMemoryBytes / 2; ++cell) memory[cell * 2] = GlyphOfCell(cell);
}

// The frame shown once the registers written so far have been latched.
ComposedFrame NextFrame(testing::HeadlessPc& machine) {
  machine.front_end.KeepAllFrames(true);
  machine.pc.clock().Advance(2 * vga_timing::kFrameNs);
  return machine.front_end.frames().back();
}

// The first cell a frame row shows, when the row shows 80 cells in a run; -1 otherwise.
int FirstCellOfRow(const ComposedFrame& frame, int row, int candidate) {
  for (int column = 0; column < kScreenColumns; ++column) {
    if (frame.at(column, row).glyph != GlyphOfCell(candidate + column)) return -1;
  }
  return candidate;
}

TEST(VgaTextDisplay, Mode3Registers) {
  testing::HeadlessPc machine;
  WriteCrtc(machine.pc, kOffset, 80);
  WriteAttribute(machine.pc, 0x33, 3);
  machine.pc.SetTextMode3();
  const VgaTextDisplay& display = machine.pc.display();
  const uint8_t palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                               0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(display.attribute(i), palette[i]) << i;
  EXPECT_EQ(display.attribute(kModeControl), 0x0C);
  EXPECT_EQ(display.attribute(kHorizontalPelPanning), 8);
  EXPECT_EQ(display.crtc(kOffset), 0x28);
  EXPECT_EQ(display.crtc(kCursorStart), 0x0D);
  EXPECT_EQ(display.crtc(kCursorEnd), 0x0E);
  EXPECT_EQ(display.crtc(kPresetRowScan), 0);
  EXPECT_EQ(display.LineCompare(), 1023);
  EXPECT_EQ(display.StartAddress(), 0);
}

TEST(VgaTextDisplay, Mode3DacIsTheEgaPalette) {
  testing::HeadlessPc machine;
  machine.pc.SetTextMode3();
  for (int i = 0; i < 64; ++i) {
    const std::array<uint8_t, 3> expected = {
        static_cast<uint8_t>(42 * ((i >> 2) & 1) + 21 * ((i >> 5) & 1)),
        static_cast<uint8_t>(42 * ((i >> 1) & 1) + 21 * ((i >> 4) & 1)),
        static_cast<uint8_t>(42 * (i & 1) + 21 * ((i >> 3) & 1))};
    EXPECT_EQ(machine.pc.display().dac(i), expected) << i;
  }
  EXPECT_EQ(machine.pc.display().dac(0x14), (std::array<uint8_t, 3>{42, 21, 0}));  // brown
  EXPECT_EQ(machine.pc.display().dac(0x3F), (std::array<uint8_t, 3>{63, 63, 63}));
}

TEST(VgaTextDisplay, Mode3BiosFieldsBlankScreenAndUnderlineCursor) {
  testing::HeadlessPc machine;
  machine.pc.TextVideoMemory()[123] = 0x4E;
  machine.pc.SetTextMode3();
  const BiosDataArea& bios = machine.pc.bios();
  EXPECT_EQ(bios.ReadByte(BiosDataArea::kVideoMode), 3);
  EXPECT_EQ(bios.ReadWord(BiosDataArea::kColumns), 80);
  EXPECT_EQ(bios.ReadWord(BiosDataArea::kPageSize), 4096);
  EXPECT_EQ(bios.ReadByte(BiosDataArea::kRowsMinusOne), 24);
  EXPECT_EQ(bios.ReadByte(BiosDataArea::kCharacterHeight), 16);
  EXPECT_EQ(bios.ReadWord(BiosDataArea::kCrtcPort), 0x3D4);
  const auto memory = machine.pc.TextVideoMemory();
  for (size_t i = 0; i < memory.size(); i += 2) {
    ASSERT_EQ(memory[i], ' ') << i;
    ASSERT_EQ(memory[i + 1], 0x07) << i;
  }
  const ComposedFrame frame = NextFrame(machine);
  EXPECT_EQ(frame.cursor_shape, CursorShape::kUnderline);
  EXPECT_EQ(frame.cursor_column, 0);
  EXPECT_EQ(frame.cursor_row, 0);
  EXPECT_EQ(frame.at(10, 10).foreground, (Rgb{170, 170, 170}));
  EXPECT_EQ(frame.at(10, 10).background, (Rgb{0, 0, 0}));
}

TEST(VgaTextDisplay, ReadingInputStatusResetsTheAttributeFlipFlop) {
  testing::HeadlessPc machine;
  machine.pc.PortIn(kInputStatus1);
  machine.pc.PortOut(kAttributeController, 0x33);  // index: pel panning
  machine.pc.PortIn(kInputStatus1);                // the value that should follow is never written
  machine.pc.PortOut(kAttributeController, 0x33);  // taken as an index again, not as the value 0x33
  machine.pc.PortOut(kAttributeController, 5);
  EXPECT_EQ(machine.pc.display().attribute(kHorizontalPelPanning), 5);
  machine.pc.PortOut(kAttributeController, 0x21);  // the flip-flop alternates: an index again
  machine.pc.PortOut(kAttributeController, 2);
  EXPECT_EQ(machine.pc.display().attribute(0x01), 2);
}

TEST(VgaTextDisplay, DacIndexesAdvanceAfterBlueAndComponentsKeepSixBits) {
  testing::HeadlessPc machine;
  machine.pc.PortOut(kDacWriteIndex, 5);
  for (uint8_t value : {1, 2, 3, 0xFF, 0x40, 0x7F}) machine.pc.PortOut(kDacData, value);
  EXPECT_EQ(machine.pc.display().dac(5), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(machine.pc.display().dac(6), (std::array<uint8_t, 3>{63, 0, 63}));
  machine.pc.PortOut(kDacReadIndex, 5);
  std::vector<uint8_t> read;
  for (int i = 0; i < 7; ++i) read.push_back(machine.pc.PortIn(kDacData));
  EXPECT_EQ(read, (std::vector<uint8_t>{1, 2, 3, 63, 0, 63, 42}));  // then entry 7
}

TEST(VgaTextDisplay, ColoursGoThroughThePaletteRegistersAndTheDac) {
  testing::HeadlessPc machine;
  machine.pc.SetTextMode3();
  machine.pc.TextVideoMemory()[1] = 0x9E;  // blinking yellow on blue
  machine.pc.PortOut(kDacWriteIndex, 0x3E);
  for (uint8_t value : {63, 0, 0})
    machine.pc.PortOut(kDacData, value);  // yellow's DAC entry made red
  const FrameCell cell = NextFrame(machine).at(0, 0);
  EXPECT_EQ(cell.foreground, (Rgb{255, 0, 0}));
  EXPECT_EQ(cell.background, (Rgb{0, 0, 170}));
  EXPECT_TRUE(cell.blink);
}

TEST(VgaTextDisplay, SplitAtZeroShowsPageZeroWhateverTheStartAddress) {
  testing::HeadlessPc machine;
  NumberEveryCell(machine.pc);
  SetStartAddress(machine.pc, 2000);
  SetLineCompareRegisters(machine.pc, 0);
  const ComposedFrame frame = NextFrame(machine);
  for (int row = 0; row < kScreenRows; ++row)
    EXPECT_EQ(FirstCellOfRow(frame, row, row * 80), row * 80);
}

TEST(VgaTextDisplay, SplitAt400Or500IsBelowTheFrame) {
  for (uint16_t line : {400, 500}) {
    testing::HeadlessPc machine;
    NumberEveryCell(machine.pc);
    SetStartAddress(machine.pc, 2000);
    SetLineCompareRegisters(machine.pc, line);
    EXPECT_EQ(machine.pc.display().LineCompare(), line);
    const ComposedFrame frame = NextFrame(machine);
    for (int row = 0; row < kScreenRows; ++row) {
      EXPECT_EQ(FirstCellOfRow(frame, row, 2000 + row * 80), 2000 + row * 80) << line;
    }
  }
}

// The split lines of the page slides. A split inside a character row is shown in whole rows:
// a row comes from below the split when the split has passed its middle scan line (16 r + 8).
TEST(VgaTextDisplay, SlideSplitsAreShownInWholeRows) {
  const uint16_t slide_in[] = {372, 345, 319, 294, 270, 247, 225, 204, 184, 165, 147, 130, 114,
                               99,  85,  72,  60,  49,  39,  30,  22,  15,  9,   4,   0};
  const uint16_t slide_out[] = {28,  55,  81,  106, 130, 153, 175, 196, 216, 235, 253,
                                270, 286, 301, 315, 328, 340, 351, 361, 370, 378, 385};
  std::vector<uint16_t> splits(std::begin(slide_in), std::end(slide_in));
  splits.insert(splits.end(), std::begin(slide_out), std::end(slide_out));
  testing::HeadlessPc machine;
  NumberEveryCell(machine.pc);
  SetStartAddress(machine.pc, 2000);  // video page 1 above the split, page 0 below it
  for (uint16_t split : splits) {
    SetLineCompareRegisters(machine.pc, split);
    const ComposedFrame frame = NextFrame(machine);
    for (int row = 0; row < kScreenRows; ++row) {
      const int middle = row * 16 + 8;
      const int expected = middle >= split ? (middle - split) / 16 * 80 : 2000 + row * 80;
      EXPECT_EQ(FirstCellOfRow(frame, row, expected), expected)
          << "split " << split << " row " << row;
    }
  }
}

TEST(VgaTextDisplay, SlideSplitExamples) {
  struct Case {
    uint16_t split;
    int first_page0_row;  // the first frame row showing page 0 (its row 0)
  };
  // 372: rows 0-22 stand still, page 0's top row shows in row 23. 385: the old screen's top
  // 15 scan lines remain, shown as its top row in row 24. 28: the split is in row 1 before its
  // middle, so row 1 still shows page 1. 4: everything is page 0.
  for (const Case& c : {Case{372, 23}, Case{385, 24}, Case{28, 2}, Case{4, 0}}) {
    testing::HeadlessPc machine;
    NumberEveryCell(machine.pc);
    SetStartAddress(machine.pc, 2000);
    SetLineCompareRegisters(machine.pc, c.split);
    const ComposedFrame frame = NextFrame(machine);
    if (c.first_page0_row > 0) {
      const int above = c.first_page0_row - 1;
      EXPECT_EQ(FirstCellOfRow(frame, above, 2000 + above * 80), 2000 + above * 80) << c.split;
    }
    EXPECT_EQ(FirstCellOfRow(frame, c.first_page0_row, 0), 0) << c.split;
  }
}

TEST(VgaTextDisplay, WideRowsWindowContinuesIntoTheNextRow) {
  testing::HeadlessPc machine;
  NumberEveryCell(machine.pc);
  WriteCrtc(machine.pc, kOffset, 80);  // rows of 160 cells
  SetStartAddress(machine.pc,
                  154);  // x = 1386: the last 6 cells of each row, then the next row's first 74
  const ComposedFrame frame = NextFrame(machine);
  for (int row = 0; row < kScreenRows; ++row) {
    EXPECT_EQ(FirstCellOfRow(frame, row, 154 + row * 160), 154 + row * 160);
  }
  EXPECT_EQ(frame.at(5, 0).glyph, GlyphOfCell(159));
  EXPECT_EQ(frame.at(6, 0).glyph, GlyphOfCell(160));
}

TEST(VgaTextDisplay, PresetRowScanPastTheMiddleShowsTheNextRow) {
  for (auto [preset, first_cell] : {std::pair{7, 0}, std::pair{8, 80}, std::pair{15, 80}}) {
    testing::HeadlessPc machine;
    NumberEveryCell(machine.pc);
    WriteCrtc(machine.pc, kPresetRowScan, static_cast<uint8_t>(preset));
    EXPECT_EQ(FirstCellOfRow(NextFrame(machine), 0, first_cell), first_cell) << preset;
  }
}

TEST(VgaTextDisplay, PelPanningShowsTheNextCellFromFiveDotsOn) {
  // Register value: 8 shifts by no dot, 0-7 by 1-8 dots.
  for (auto [panning, first_cell] :
       {std::pair{8, 0}, std::pair{0, 0}, std::pair{3, 0}, std::pair{4, 1}, std::pair{7, 1}}) {
    testing::HeadlessPc machine;
    NumberEveryCell(machine.pc);
    WriteAttribute(machine.pc, 0x33, static_cast<uint8_t>(panning));
    EXPECT_EQ(FirstCellOfRow(NextFrame(machine), 0, first_cell), first_cell) << panning;
  }
}

TEST(VgaTextDisplay, StartAddressTakesEffectAtTheNextRetrace) {
  testing::HeadlessPc machine;
  NumberEveryCell(machine.pc);
  machine.front_end.KeepAllFrames(true);
  // Mid-frame, before the retrace: the frame being drawn keeps the old start address.
  machine.pc.clock().AdvanceTo(vga_timing::NsAtDot(200 * vga_timing::kDotsPerLine));
  SetStartAddress(machine.pc, 80);
  machine.pc.clock().AdvanceTo(vga_timing::kFrameNs + 1);
  machine.pc.clock().AdvanceTo(2 * vga_timing::kFrameNs);
  const auto& frames = machine.front_end.frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(FirstCellOfRow(frames[0], 0, 0), 0);
  EXPECT_EQ(FirstCellOfRow(frames[1], 0, 80), 80);
}

}  // namespace
}  // namespace omni
