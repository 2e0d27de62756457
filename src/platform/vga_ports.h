#pragma once

#include <cstdint>

// The VGA's I/O ports and register indexes of a colour adapter, named as IBM names them.
namespace omni::vga {

constexpr uint16_t kAttributeController = 0x3C0;      // index/data write, flip-flop selected
constexpr uint16_t kAttributeControllerRead = 0x3C1;  // data read
constexpr uint16_t kDacPixelMask = 0x3C6;
constexpr uint16_t kDacReadIndex = 0x3C7;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kCrtcIndex = 0x3D4;
constexpr uint16_t kCrtcData = 0x3D5;
constexpr uint16_t kInputStatus1 = 0x3DA;

// CRT controller registers.
constexpr uint8_t kOverflow = 0x07;         // bit 4: line compare bit 8
constexpr uint8_t kPresetRowScan = 0x08;    // bits 0-4
constexpr uint8_t kMaximumScanLine = 0x09;  // bit 6: line compare bit 9
constexpr uint8_t kCursorStart = 0x0A;      // bits 0-4 first scan line, bit 5 cursor off
constexpr uint8_t kCursorEnd = 0x0B;
constexpr uint8_t kStartAddressHigh = 0x0C;
constexpr uint8_t kStartAddressLow = 0x0D;
constexpr uint8_t kCursorLocationHigh = 0x0E;
constexpr uint8_t kCursorLocationLow = 0x0F;
constexpr uint8_t kOffset = 0x13;       // row pitch in units of two cells
constexpr uint8_t kLineCompare = 0x18;  // bits 0-7
constexpr int kCrtcRegisterCount = 0x19;

// Attribute controller registers.
constexpr uint8_t kPaletteAddressSource = 0x20;  // index bit 5: display enabled
constexpr uint8_t kModeControl = 0x10;
constexpr uint8_t kModeLineGraphics = 0x04;  // mode control: 9th dot repeats the 8th for 0xC0-0xDF
constexpr uint8_t kModeBlink = 0x08;         // mode control: attribute bit 7 blinks
constexpr uint8_t kModePanBelowSplitOff = 0x20;  // mode control: no pel panning below the split
constexpr uint8_t kHorizontalPelPanning = 0x13;
constexpr uint8_t kColorSelect = 0x14;
constexpr int kAttributeRegisterCount = 0x15;

// Input status 1 bits.
constexpr uint8_t kDisplayBlank = 0x01;  // horizontal or vertical blanking
constexpr uint8_t kVerticalRetrace = 0x08;

constexpr int kDacEntries = 256;
constexpr int kVideoMemoryBytes = 32 * 1024;  // colour text memory at B800:0000

}  // namespace omni::vga
