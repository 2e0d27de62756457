#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/clock.h"
#include "platform/composed_frame.h"
#include "platform/vga_ports.h"

namespace omni {

// A VGA adapter in colour text mode: its 32 KB of text memory, the CRT controller, the attribute
// controller, the DAC and input status 1, with the beam timing of the 400-line text mode. Every
// port access takes bus time from the clock. The start address is latched at the start of each
// vertical retrace, the preset row scan and pel panning at the start of each frame, and at the
// start of each frame the frame sink is told (the front-end shows the frame then: a viewer sees
// the top of the picture as soon as the beam draws it).
// Dots the picture moves left for a pel panning register value in 9-dot cells: 8 moves it by
// none, 0-7 by 1-8; the values above 8 move it by none.
constexpr int PelShiftDots(uint8_t pel_panning) {
  return pel_panning <= 8 ? (pel_panning + 1) % 9 : 0;
}

class VgaTextDisplay : public TimedDevice {
 public:
  using FrameSink = std::function<void(const FrameRecord&)>;

  explicit VgaTextDisplay(Clock& clock);

  uint8_t ReadPort(uint16_t port);
  void WritePort(uint16_t port, uint8_t value);

  std::span<uint8_t, vga::kVideoMemoryBytes> memory() { return memory_; }
  std::span<const uint8_t, vga::kVideoMemoryBytes> memory() const { return memory_; }

  // The register state BIOS mode 3 sets, with text memory blanked (blank in attribute 7).
  void ResetToMode3();

  // The frame the current registers and memory make, in whole character rows: row k shows what
  // the VGA shows on its scan line 16k + 8, the middle of the row (so a split inside a character
  // row takes the row whose middle it has passed), and a pel panning of 5 or more dots shows the
  // next cell first.
  ComposedFrame Compose() const;

  void OnFrame(FrameSink sink) { frame_sink_ = std::move(sink); }

  // The registers as the beam has latched them, with the number of the frame they shape: at the
  // start of a frame (when the frame sink is told), that frame's.
  FrameRecord ShownFrame() const;
  // The sixteen text colours after the palette registers, colour select, pixel mask and DAC.
  std::array<Rgb, 16> TextColours() const;

  // Register values as the adapter holds them (for tests and the cursor).
  uint8_t crtc(uint8_t index) const { return crtc_[index]; }
  uint8_t attribute(uint8_t index) const { return attribute_[index]; }
  std::array<uint8_t, 3> dac(int entry) const { return dac_[entry]; }
  uint16_t LineCompare() const;
  uint16_t StartAddress() const;
  int64_t frames_shown() const { return frame_number_; }
  // Whether a register written since the beam last latched it (start address, preset row scan,
  // pel panning) still has to take effect.
  bool LatchesPending() const;

  // TimedDevice: frame start and the start of the vertical retrace.
  int64_t NextEventAt() const override;
  void RunEvent(int64_t at_ns) override;

 private:
  uint8_t StatusAt(int64_t ns) const;
  int64_t NextStatusChangeAfter(int64_t ns) const;
  uint8_t ReadStatus();

  Clock& clock_;
  std::array<uint8_t, vga::kVideoMemoryBytes> memory_{};
  std::array<uint8_t, vga::kCrtcRegisterCount> crtc_{};
  uint8_t crtc_index_ = 0;
  std::array<uint8_t, vga::kAttributeRegisterCount> attribute_{};
  uint8_t attribute_index_ = 0;
  bool attribute_expects_data_ = false;
  std::array<std::array<uint8_t, 3>, vga::kDacEntries> dac_{};
  uint8_t dac_read_index_ = 0, dac_read_component_ = 0;
  uint8_t dac_write_index_ = 0, dac_write_component_ = 0;
  std::array<uint8_t, 3> dac_latch_{};
  uint8_t dac_pixel_mask_ = 0xFF;

  // Values latched by the beam.
  uint16_t latched_start_address_ = 0;
  uint8_t latched_preset_row_scan_ = 0;
  uint8_t latched_pel_panning_ = 8;

  // Beam events: the next one's dot (since power-on) and the frames completed so far.
  int64_t next_event_dot_ = 0;
  int64_t frame_number_ = 0;

  // A status read that repeats the last two with no other access in between lets the clock run
  // on to the next change of the status bits: a polling loop sees the same values, in fewer reads.
  // Two equal reads in a row are still given as they come: two retrace waits back to back must
  // both return inside the same retrace.
  bool last_access_was_status_read_ = false;
  uint8_t last_status_ = 0;
  int same_status_reads_ = 0;  // status reads in a row that gave last_status_

  FrameSink frame_sink_;
};

}  // namespace omni
