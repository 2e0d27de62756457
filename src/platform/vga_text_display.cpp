/*
 * Emulates VGA text mode 3 for the rest of the program: port reads and writes change the CRT
 * controller, attribute controller, DAC and video memory, and each access advances the shared
 * clock. RunEvent, run by the clock at each frame start and each vertical retrace start, latches
 * the preset row scan and pel panning at the frame start and the start address at the retrace, so
 * ShownFrame reports what the beam is drawing. Status reads work out the display-blank and
 * vertical-retrace bits from the dot that the emulated time falls on, and repeated equal status
 * reads let time jump to the next change. Compose turns memory and the latched registers into a
 * grid of cells, sampling each character row at its middle scan line.
 */
#include "platform/vga_text_display.h"

#include <algorithm>

#include "platform/vga_timing.h"

namespace omni {
namespace {

using namespace vga;
using namespace vga_timing;

// CRT controller registers 0x00-0x18 as BIOS mode 3 programs them (400 lines, 9-dot cells).
constexpr std::array<uint8_t, kCrtcRegisterCount> kMode3Crtc = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};

// Attribute controller: the sixteen palette registers, then mode control (blink and line
// graphics on), overscan, colour plane enable, pel panning 8 (no shift in 9-dot cells), colour
// select.
constexpr std::array<uint8_t, kAttributeRegisterCount> kMode3Attributes = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};

// The dot within a frame at which the vertical retrace begins; RunEvent schedules it after each
// frame start.
constexpr int64_t kRetraceStartDot = kRetraceStartLine * kDotsPerLine;

constexpr int kScanLinesPerRow = 16;
constexpr int kCellMask = kVideoMemoryBytes / 2 - 1;  // cell addresses wrap at the end of memory

// Scales a 0-63 DAC component to 0-255, rounding to nearest: 42 gives (10710+31)/63 = 170 (0xAA),
// 21 gives 85 (0x55), 63 gives 255.
uint8_t To8Bit(uint8_t six_bit) {
  return static_cast<uint8_t>((six_bit * 255 + 31) / 63);
}

}  // namespace

VgaTextDisplay::VgaTextDisplay(Clock& clock) : clock_(clock) {
  ResetToMode3();
}

// Latched registers, the frame number and the port indices are left as they are.
void VgaTextDisplay::ResetToMode3() {
  crtc_ = kMode3Crtc;
  attribute_ = kMode3Attributes;
  attribute_expects_data_ = false;
  // Any DAC entries past the first 64 stay black.
  for (auto& entry : dac_) entry = {0, 0, 0};
  // Example: i = 0x14 (palette register 6) gives red 42, green 21, blue 0, which To8Bit turns into
  // 0xAA5500, brown.
  for (int i = 0; i < 64; ++i) {
    // The EGA-compatible colours: two bits of each component, weights 42 and 21.
    dac_[i] = {static_cast<uint8_t>(42 * ((i >> 2) & 1) + 21 * ((i >> 5) & 1)),
               static_cast<uint8_t>(42 * ((i >> 1) & 1) + 21 * ((i >> 4) & 1)),
               static_cast<uint8_t>(42 * (i & 1) + 21 * ((i >> 3) & 1))};
  }
  dac_pixel_mask_ = 0xFF;
  // Each cell becomes a space, light grey on black (attribute 0x07).
  for (size_t i = 0; i < memory_.size(); i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = 0x07;
  }
}

// A 10-bit value: bit 8 comes from overflow bit 4 and bit 9 from maximum scan line bit 6. The mode
// 3 values give 0xFF | 0x100 | 0x200 = 1023, so there is no split.
uint16_t VgaTextDisplay::LineCompare() const {
  return static_cast<uint16_t>(crtc_[kLineCompare] | ((crtc_[kOverflow] & 0x10) << 4) |
                               ((crtc_[kMaximumScanLine] & 0x40) << 3));
}

uint16_t VgaTextDisplay::StartAddress() const {
  return static_cast<uint16_t>(crtc_[kStartAddressHigh] << 8 | crtc_[kStartAddressLow]);
}

// True while a written start address, row scan or panning has not yet been taken by the beam; the
// masks match those RunEvent latches with.
bool VgaTextDisplay::LatchesPending() const {
  return StartAddress() != latched_start_address_ ||
         (crtc_[kPresetRowScan] & 0x1F) != latched_preset_row_scan_ ||
         (attribute_[kHorizontalPelPanning] & 0x0F) != latched_pel_panning_;
}

// Blank is set outside the displayed dots of a line and on every line from kDisplayedLines on;
// retrace covers lines kRetraceStartLine up to, but not including, kRetraceEndLine.
uint8_t VgaTextDisplay::StatusAt(int64_t ns) const {
  const int64_t dot = DotsAt(ns);
  const int64_t line = dot % kDotsPerFrame / kDotsPerLine;
  const int64_t column = dot % kDotsPerLine;
  uint8_t status = 0;
  if (line >= kDisplayedLines || column >= kDisplayedDots) status |= kDisplayBlank;
  if (line >= kRetraceStartLine && line < kRetraceEndLine) status |= kVerticalRetrace;
  return status;
}

int64_t VgaTextDisplay::NextStatusChangeAfter(int64_t ns) const {
  const uint8_t now = StatusAt(ns);
  // Status changes only where a line starts or its active part ends.
  int64_t dot = DotsAt(ns);
  // Steps from boundary to boundary until the status differs. This crosses lines below the picture
  // where blank stays set but retrace has not begun, and it ends because every frame has a
  // retrace.
  while (true) {
    const int64_t line_start = dot - dot % kDotsPerLine;
    dot = (dot % kDotsPerLine < kDisplayedDots) ? line_start + kDisplayedDots
                                                : line_start + kDotsPerLine;
    const int64_t at = NsAtDot(dot);
    if (StatusAt(at) != now) return at;
  }
}

uint8_t VgaTextDisplay::ReadStatus() {
  uint8_t status = StatusAt(clock_.Now());
  // Counts as polling only when the access just before was also a status read and returned the
  // same bits.
  const bool polling = last_access_was_status_read_ && status == last_status_;
  // The third equal read in a row, and any after it, jumps the clock to the next change, so a
  // spinning poller costs a few reads per change rather than one per bus cycle.
  if (polling && same_status_reads_ >= 2) {
    const int64_t change = NextStatusChangeAfter(clock_.Now());
    clock_.AdvanceTo(change, change);
    status = StatusAt(clock_.Now());
  }
  same_status_reads_ =
      last_access_was_status_read_ && status == last_status_ ? same_status_reads_ + 1 : 1;
  // Reading input status 1 resets the attribute controller to expect an index, which a register
  // write sequence relies on.
  attribute_expects_data_ = false;
  last_status_ = status;
  return status;
}

uint8_t VgaTextDisplay::ReadPort(uint16_t port) {
  const bool status_read = port == kInputStatus1;
  // However far real time has run on (the process held up by the system), a status read takes
  // emulated time no further than the next change of the bits it reports: a poller sees every
  // retrace, and the clock catches up one change per read.
  clock_.AdvanceTo(clock_.Now() + kPortAccessNs,
                   status_read ? NextStatusChangeAfter(clock_.Now()) : INT64_MAX);
  // Unknown ports and out-of-range register indices read as 0xFF.
  uint8_t value = 0xFF;
  switch (port) {
    case kInputStatus1:
      value = ReadStatus();
      break;
    case kCrtcIndex:
      value = crtc_index_;
      break;
    case kCrtcData:
      if (crtc_index_ < kCrtcRegisterCount) value = crtc_[crtc_index_];
      break;
    case kAttributeController:
      value = attribute_index_;
      break;
    case kAttributeControllerRead:
      if ((attribute_index_ & 0x1F) < kAttributeRegisterCount)
        value = attribute_[attribute_index_ & 0x1F];
      break;
    case kDacPixelMask:
      value = dac_pixel_mask_;
      break;
    case kDacWriteIndex:
      value = dac_write_index_;
      break;
    case kDacData:
      // Each read gives one 6-bit component; after the third, the read index moves to the next
      // entry.
      value = dac_[dac_read_index_][dac_read_component_] & 0x3F;
      if (++dac_read_component_ == 3) {
        dac_read_component_ = 0;
        ++dac_read_index_;
      }
      break;
    default:
      break;
  }
  // Set after ReadStatus runs, so that ReadStatus sees whether the access before it was a status
  // read.
  last_access_was_status_read_ = status_read;
  return value;
}

void VgaTextDisplay::WritePort(uint16_t port, uint8_t value) {
  // Unlike a status read, a write advances the clock by the full access time with no limit.
  clock_.Advance(kPortAccessNs);
  last_access_was_status_read_ = false;
  switch (port) {
    case kCrtcIndex:
      crtc_index_ = value;
      break;
    case kCrtcData:
      if (crtc_index_ < kCrtcRegisterCount) crtc_[crtc_index_] = value;
      break;
    case kAttributeController:
      // Writes alternate between index and data. The index keeps 6 bits, the palette address
      // source bit included, and the register is chosen by its low 5 bits. Data for a register
      // that does not exist is dropped, but the flip-flop still toggles.
      if (!attribute_expects_data_) {
        attribute_index_ = value & 0x3F;
      } else if ((attribute_index_ & 0x1F) < kAttributeRegisterCount) {
        attribute_[attribute_index_ & 0x1F] = value;
      }
      attribute_expects_data_ = !attribute_expects_data_;
      break;
    case kDacPixelMask:
      dac_pixel_mask_ = value;
      break;
    case kDacReadIndex:
      dac_read_index_ = value;
      dac_read_component_ = 0;
      break;
    case kDacWriteIndex:
      dac_write_index_ = value;
      dac_write_component_ = 0;
      break;
    case kDacData:
      // Components collect in the latch and the entry changes only at the third; the write index
      // then advances, so whole entries can be streamed one after another.
      dac_latch_[dac_write_component_] = value & 0x3F;
      if (++dac_write_component_ == 3) {
        dac_[dac_write_index_] = dac_latch_;
        dac_write_component_ = 0;
        ++dac_write_index_;
      }
      break;
    default:
      break;
  }
}

int64_t VgaTextDisplay::NextEventAt() const {
  return NsAtDot(next_event_dot_);
}

void VgaTextDisplay::RunEvent(int64_t /*at_ns*/) {
  // next_event_dot_ is always either a frame start or the retrace start dot within that frame.
  const int64_t frame_start = next_event_dot_ - next_event_dot_ % kDotsPerFrame;
  if (next_event_dot_ == frame_start) {
    // The beam starts a frame: it takes the row scan and panning, and the picture it will draw
    // is what a viewer sees from now on.
    latched_preset_row_scan_ = crtc_[kPresetRowScan] & 0x1F;
    latched_pel_panning_ = attribute_[kHorizontalPelPanning] & 0x0F;
    ++frame_number_;
    if (frame_sink_) frame_sink_(ShownFrame());
    next_event_dot_ = frame_start + kRetraceStartDot;
  } else {  // the vertical retrace begins
    // A start address written during a frame's retrace or after it misses this latch, so it first
    // shows in the frame after next, while a preset row scan written then shows in the next frame.
    latched_start_address_ = StartAddress();
    next_event_dot_ = frame_start + kDotsPerFrame;
  }
}

FrameRecord VgaTextDisplay::ShownFrame() const {
  // Line compare and offset are read from the live registers, not latched.
  return FrameRecord{.number = frame_number_ - 1,
                     .start_address = latched_start_address_,
                     .line_compare = LineCompare(),
                     .preset_row_scan = latched_preset_row_scan_,
                     .pel_panning = latched_pel_panning_,
                     .offset = crtc_[kOffset]};
}

std::array<Rgb, 16> VgaTextDisplay::TextColours() const {
  std::array<Rgb, 16> colours;
  for (int index = 0; index < 16; ++index) {
    const int palette = attribute_[index] & 0x3F;
    // Colour select bits 2-3 become DAC index bits 6-7 above the 6-bit palette value, masked by
    // the pixel mask. With mode 3 values, palette register 6 = 0x14 selects entry 20.
    const int entry = (((attribute_[kColorSelect] & 0x0C) << 4) | palette) & dac_pixel_mask_;
    const auto& c = dac_[entry];
    colours[index] = Rgb{To8Bit(c[0]), To8Bit(c[1]), To8Bit(c[2])};
  }
  return colours;
}

ComposedFrame VgaTextDisplay::Compose() const {
  ComposedFrame frame;
  // The offset counts words, two cells each: mode 3's 0x28 gives 80-cell rows.
  const int row_cells = crtc_[kOffset] * 2;
  const int line_compare = LineCompare();
  const bool blink_mode = attribute_[kModeControl] & kModeBlink;
  // At five dots of panning or more, more than half of each cell has gone: the next cell shows.
  const int cell_shift = PelShiftDots(latched_pel_panning_) >= 5 ? 1 : 0;
  const std::array<Rgb, 16> colours = TextColours();

  const int cursor_address = crtc_[kCursorLocationHigh] << 8 | crtc_[kCursorLocationLow];
  const int cursor_start = crtc_[kCursorStart] & 0x1F;
  const int cursor_end = crtc_[kCursorEnd] & 0x1F;
  // Shown only when the disable bit 0x20 is clear, the start is not below the end, and the start
  // lies within a row.
  const bool cursor_on = !(crtc_[kCursorStart] & 0x20) && cursor_start <= cursor_end &&
                         cursor_start < kScanLinesPerRow;

  for (int row = 0; row < kScreenRows; ++row) {
    const int scan_line = row * kScanLinesPerRow + kScanLinesPerRow / 2;
    int row_address;
    if (scan_line >= line_compare) {
      row_address = (scan_line - line_compare) / kScanLinesPerRow * row_cells;
    } else {
      // With preset 5, row 1 gives (24+5)/16 = 1, one memory row past the start address.
      row_address = latched_start_address_ +
                    (scan_line + latched_preset_row_scan_) / kScanLinesPerRow * row_cells;
    }
    row_address += cell_shift;
    for (int column = 0; column < kScreenColumns; ++column) {
      const int cell = (row_address + column) & kCellMask;
      const uint8_t attribute = memory_[cell * 2 + 1];
      FrameCell& out = frame.cells[row * kScreenColumns + column];
      out.glyph = memory_[cell * 2];
      out.foreground = colours[attribute & 0x0F];
      // In blink mode the background takes 3 bits and bit 7 marks blinking; otherwise bit 7
      // selects the bright background colours.
      out.background = colours[blink_mode ? (attribute >> 4) & 0x07 : attribute >> 4];
      out.blink = blink_mode && (attribute & 0x80);
      if (cursor_on && cell == (cursor_address & kCellMask)) {
        frame.cursor_column = column;
        frame.cursor_row = row;
        // The shape follows the start line: 12 or more gives underline, 0 or 1 gives block,
        // anything else half block; mode 3's start of 13 gives underline.
        frame.cursor_shape = cursor_start >= 12  ? CursorShape::kUnderline
                             : cursor_start <= 1 ? CursorShape::kBlock
                                                 : CursorShape::kHalfBlock;
      }
    }
  }
  return frame;
}

}  // namespace omni
