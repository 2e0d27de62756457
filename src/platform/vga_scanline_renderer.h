#pragma once

#include "platform/vga_font.h"
#include "platform/vga_picture.h"
#include "platform/vga_ports.h"
#include "platform/vga_text_display.h"

namespace omni {

// Frames of the blinking: characters with attribute bit 7 show for 16 frames and hide for 16;
// the cursor shows for 8 and hides for 8 (it blinks at a sixteenth of the frame rate).
constexpr int kCharacterBlinkFrames = 16;
constexpr int kCursorBlinkFrames = 8;

// Draws the frame the display shows, scan line by scan line, as the VGA does: the start address,
// preset row scan and pel panning the beam latched; the line compare checked on every scan line
// (from it down, memory from cell 0 with row scan 0); the offset; 9-dot cells whose ninth dot
// repeats the eighth for 0xC0-0xDF when line graphics is on; the palette registers and the DAC;
// blinking characters and the hardware cursor by the frame's number. Depends on nothing but the
// display's state and the font. Gives whether the picture has something that blinks (the cursor,
// or a blinking character), in whichever phase of the blinking it was drawn.
bool RenderScanLines(const VgaTextDisplay& display, const VgaFont& font, VgaPicture& picture);
// The same, blinking as in frame `frame_number`.
bool RenderScanLines(const VgaTextDisplay& display, const VgaFont& font, int64_t frame_number,
                     VgaPicture& picture);

// The first frame after `frame_number` in which something may blink on or off: the cursor
// while it is on, blinking characters while blink mode is on. INT64_MAX when nothing can.
int64_t NextBlinkFrame(const VgaTextDisplay& display, int64_t frame_number);

// Everything a picture drawn from the display depends on, but the frame's number: equal inputs
// in frames of the same blink phase draw equal pictures.
struct ScanLineInputs {
  std::array<uint8_t, vga::kVideoMemoryBytes> memory{};
  std::array<uint8_t, vga::kCrtcRegisterCount> crtc{};
  std::array<uint8_t, vga::kAttributeRegisterCount> attribute{};
  std::array<Rgb, 16> colours{};
  FrameRecord latched;  // its number left 0

  static ScanLineInputs Of(const VgaTextDisplay& display);
  friend bool operator==(const ScanLineInputs&, const ScanLineInputs&) = default;
};

}  // namespace omni
