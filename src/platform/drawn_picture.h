#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/vga_font.h"
#include "platform/vga_picture.h"
#include "platform/vga_scanline_renderer.h"
#include "platform/vga_text_display.h"

namespace omni {

// The picture a front-end that shows dots has drawn, and when it needs drawing again: at a frame
// that shows something new (other scan-line inputs, or a blink changing), and at most once in half
// a frame period of real time, since frames that come in a burst (the clock catching up after the
// process was held up) are not worth drawing.
class DrawnPicture {
 public:
  // Renders the frame the display has begun into `picture` when it needs drawing; whether it did.
  bool Update(const VgaTextDisplay& display, const VgaFont& font, VgaPicture& picture);
  // Whether the beam has latched what the program last wrote and the picture was drawn from it.
  bool AtRest(const VgaTextDisplay& display) const;
  // The frame from which the picture may change: the next one when not at rest; at rest, the
  // next blink change, or INT64_MAX when nothing in it blinks.
  int64_t NextChangeFrame(const VgaTextDisplay& display, bool at_rest) const;
  int64_t frame() const { return drawn_frame_; }

 private:
  std::unique_ptr<ScanLineInputs> drawn_from_;  // what the picture was drawn from
  int64_t drawn_frame_ = -1;
  bool drawn_blinks_ = false;  // whether the picture has something that blinks
  std::chrono::steady_clock::time_point last_draw_{};
};

}  // namespace omni
