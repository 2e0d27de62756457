#include "effects/vga_registers.h"

#include "platform/pc.h"
#include "platform/vga_ports.h"

namespace omni {
namespace {

uint8_t ReadCrtc(Pc& pc, uint8_t index) {
  pc.PortOut(vga::kCrtcIndex, index);
  return pc.PortIn(vga::kCrtcData);
}

void WriteCrtc(Pc& pc, uint8_t index, uint8_t value) {
  pc.PortOut(vga::kCrtcIndex, index);
  pc.PortOut(vga::kCrtcData, value);
}

// Reads input status 1 until `bit` is set (or clear).
void WaitForStatus(Pc& pc, uint8_t bit, bool set) {
  while (((pc.PortIn(vga::kInputStatus1) & bit) != 0) != set) {
  }
}

// Pel panning register 0x13, addressed with bit 5 set so that the display stays enabled.
constexpr uint8_t kPelPanningIndex = vga::kHorizontalPelPanning | vga::kPaletteAddressSource;

constexpr uint16_t kScanLinesPerRow = 16;
constexpr int16_t kPixelsPerCell = 9;
constexpr uint16_t kTextColumns = 80;
constexpr uint16_t kVirtualColumns = 160;

}  // namespace

void WaitVerticalRetrace(Pc& pc) {
  WaitForStatus(pc, vga::kVerticalRetrace, true);
}

void SetLineCompare(Pc& pc, uint16_t line) {
  WaitVerticalRetrace(pc);
  // Bit 9 of the line goes to bit 6 of the maximum scan line register, bit 8 to bit 4 of the
  // overflow register; their other bits belong to other settings and stay as they are.
  const uint8_t bit9 = (line >> 3) & 0x40;
  WriteCrtc(pc, vga::kMaximumScanLine, (ReadCrtc(pc, vga::kMaximumScanLine) & 0xBF) | bit9);
  WriteCrtc(pc, vga::kLineCompare, line & 0xFF);
  const uint8_t bit8 = (line >> 4) & 0x10;
  WriteCrtc(pc, vga::kOverflow, (ReadCrtc(pc, vga::kOverflow) & 0xEF) | bit8);
  WaitVerticalRetrace(pc);
}

void SetVerticalScroll(Pc& pc, uint16_t scan_line) {
  WaitForStatus(pc, vga::kDisplayBlank, false);
  WriteCrtc(pc, vga::kPresetRowScan, scan_line & 0x0F);
  const uint16_t start = static_cast<uint16_t>(scan_line / kScanLinesPerRow * kTextColumns);
  WriteCrtc(pc, vga::kStartAddressLow, start & 0xFF);
  WriteCrtc(pc, vga::kStartAddressHigh, start >> 8);
  WaitVerticalRetrace(pc);
}

void SetHorizontalScroll(Pc& pc, int16_t x, uint16_t y) {
  const uint16_t start =
      static_cast<uint16_t>(x / kPixelsPerCell + y / kScanLinesPerRow * kVirtualColumns);
  WriteCrtc(pc, vga::kStartAddressHigh, start >> 8);
  WriteCrtc(pc, vga::kStartAddressLow, start & 0xFF);
  // The fine scroll goes in at the beginning of a blanking interval, so no scan line is drawn
  // half with the old and half with the new shift.
  WaitForStatus(pc, vga::kDisplayBlank, false);
  WaitForStatus(pc, vga::kDisplayBlank, true);
  WriteCrtc(pc, vga::kPresetRowScan, (ReadCrtc(pc, vga::kPresetRowScan) & 0xE0) | (y & 0x0F));
  pc.PortIn(vga::kInputStatus1);  // the attribute controller now takes an index
  pc.PortOut(vga::kAttributeController, kPelPanningIndex);
  // In 9-pixel cells the value 8 shifts by no pixel and 0-7 by 1-8.
  pc.PortOut(vga::kAttributeController, static_cast<uint8_t>((x + 8) % kPixelsPerCell));
  WaitForStatus(pc, vga::kVerticalRetrace, false);
  WaitForStatus(pc, vga::kVerticalRetrace, true);
}

void SetVirtualWidth(Pc& pc, uint16_t columns, uint16_t rows) {
  WriteCrtc(pc, vga::kOffset, (columns / 2) & 0xFF);
  BiosDataArea& bios = pc.bios();
  bios.WriteWord(BiosDataArea::kColumns, columns);
  bios.WriteByte(BiosDataArea::kRowsMinusOne, static_cast<uint8_t>(rows - 1));
  bios.WriteWord(BiosDataArea::kPageSize, static_cast<uint16_t>(columns * rows * 2));
  WaitVerticalRetrace(pc);
}

}  // namespace omni
