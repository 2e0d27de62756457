#include "effects/vga_registers.h"

#include "platform/pc.h"
#include "platform/vga_ports.h"

namespace omni {
namespace {

uint8_t ReadCrtc(uint8_t index) {
  PortOut(vga::kCrtcIndex, index);
  return PortIn(vga::kCrtcData);
}

void WriteCrtc(uint8_t index, uint8_t value) {
  PortOut(vga::kCrtcIndex, index);
  PortOut(vga::kCrtcData, value);
}

// Reads input status 1 until `bit` is set (or clear).
void WaitForStatus(uint8_t bit, bool set) {
  while (((PortIn(vga::kInputStatus1) & bit) != 0) != set) {
  }
}

// Pel panning register 0x13, addressed with bit 5 set so that the display stays enabled.
constexpr uint8_t kPelPanningIndex = vga::kHorizontalPelPanning | vga::kPaletteAddressSource;

constexpr uint16_t kScanLinesPerRow = 16;
constexpr int16_t kPixelsPerCell = 9;
constexpr uint16_t kTextColumns = 80;
constexpr uint16_t kVirtualColumns = 160;

}  // namespace

void WaitVerticalRetrace() {
  WaitForStatus(vga::kVerticalRetrace, true);
}

void SetLineCompare(uint16_t line) {
  WaitVerticalRetrace();
  // Bit 9 of the line goes to bit 6 of the maximum scan line register, bit 8 to bit 4 of the
  // overflow register; their other bits belong to other settings and stay as they are.
  const uint8_t bit9 = (line >> 3) & 0x40;
  WriteCrtc(vga::kMaximumScanLine, (ReadCrtc(vga::kMaximumScanLine) & 0xBF) | bit9);
  WriteCrtc(vga::kLineCompare, line & 0xFF);
  const uint8_t bit8 = (line >> 4) & 0x10;
  WriteCrtc(vga::kOverflow, (ReadCrtc(vga::kOverflow) & 0xEF) | bit8);
  WaitVerticalRetrace();
}

void SetVerticalScroll(uint16_t scan_line) {
  WaitForStatus(vga::kDisplayBlank, false);
  WriteCrtc(vga::kPresetRowScan, scan_line & 0x0F);
  const uint16_t start = static_cast<uint16_t>(scan_line / kScanLinesPerRow * kTextColumns);
  WriteCrtc(vga::kStartAddressLow, start & 0xFF);
  WriteCrtc(vga::kStartAddressHigh, start >> 8);
  WaitVerticalRetrace();
}

void SetHorizontalScroll(int16_t x, uint16_t y) {
  const uint16_t start =
      static_cast<uint16_t>(x / kPixelsPerCell + y / kScanLinesPerRow * kVirtualColumns);
  WriteCrtc(vga::kStartAddressHigh, start >> 8);
  WriteCrtc(vga::kStartAddressLow, start & 0xFF);
  // The fine scroll goes in at the beginning of a blanking interval, so no scan line is drawn
  // half with the old and half with the new shift.
  WaitForStatus(vga::kDisplayBlank, false);
  WaitForStatus(vga::kDisplayBlank, true);
  WriteCrtc(vga::kPresetRowScan, (ReadCrtc(vga::kPresetRowScan) & 0xE0) | (y & 0x0F));
  PortIn(vga::kInputStatus1);  // the attribute controller now takes an index
  PortOut(vga::kAttributeController, kPelPanningIndex);
  // In 9-pixel cells the value 8 shifts by no pixel and 0-7 by 1-8.
  PortOut(vga::kAttributeController, static_cast<uint8_t>((x + 8) % kPixelsPerCell));
  WaitForStatus(vga::kVerticalRetrace, false);
  WaitForStatus(vga::kVerticalRetrace, true);
}

void SetVirtualWidth(uint16_t columns, uint16_t rows) {
  WriteCrtc(vga::kOffset, (columns / 2) & 0xFF);
  BiosDataArea& bios = ThePc().bios();
  bios.WriteWord(BiosDataArea::kColumns, columns);
  bios.WriteByte(BiosDataArea::kRowsMinusOne, static_cast<uint8_t>(rows - 1));
  bios.WriteWord(BiosDataArea::kPageSize, static_cast<uint16_t>(columns * rows * 2));
  WaitVerticalRetrace();
}

}  // namespace omni
