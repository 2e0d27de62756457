#pragma once

#include "platform/vga_font.h"
#include "platform/vga_picture.h"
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
// display's state and the font.
void RenderScanLines(const VgaTextDisplay& display, const VgaFont& font, VgaPicture& picture);

}  // namespace omni
