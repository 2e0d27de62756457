/*
 * Decides when a front-end that draws dots redraws. Update renders only when the scan-line inputs
 * or a blink phase differ from the last drawing, and at most once per half frame of real time.
 * AtRest and NextChangeFrame tell how far ahead nothing can change.
 */
#include "platform/drawn_picture.h"

#include <climits>

#include "platform/vga_ports.h"
#include "platform/vga_timing.h"

namespace omni {

bool DrawnPicture::Update(const VgaTextDisplay& display, const VgaFont& font, VgaPicture& picture) {
  const auto now = std::chrono::steady_clock::now();
  // Frames that arrive within half a frame period of real time are skipped, as when the clock
  // catches up.
  if (now - last_draw_ < std::chrono::nanoseconds(vga_timing::kFrameNs / 2)) return false;
  const int64_t frame = display.ShownFrame().number;
  auto inputs = std::make_unique<ScanLineInputs>(ScanLineInputs::Of(display));
  // The blink phase still matches when nothing drawn blinks, or when the first blink change after
  // the drawn frame falls after this frame.
  const bool same_blink =
      !drawn_blinks_ || (drawn_frame_ >= 0 && NextBlinkFrame(display, drawn_frame_) > frame);
  if (drawn_from_ && *drawn_from_ == *inputs && same_blink) return false;  // nothing new to show
  drawn_blinks_ = RenderScanLines(display, font, picture);
  drawn_from_ = std::move(inputs);
  drawn_frame_ = frame;
  last_draw_ = now;
  return true;
}

bool DrawnPicture::AtRest(const VgaTextDisplay& display) const {
  if (!drawn_from_) return false;
  const FrameRecord latched = display.ShownFrame();
  return *drawn_from_ == ScanLineInputs::Of(display) &&
         latched.start_address == display.StartAddress() &&
         latched.preset_row_scan == (display.crtc(vga::kPresetRowScan) & 0x1F) &&
         latched.pel_panning == (display.attribute(vga::kHorizontalPelPanning) & 0x0F);
}

int64_t DrawnPicture::NextChangeFrame(const VgaTextDisplay& display, bool at_rest) const {
  // When not at rest, the very next frame may already differ.
  if (!at_rest) return display.ShownFrame().number + 1;
  return drawn_blinks_ ? NextBlinkFrame(display, drawn_frame_) : INT64_MAX;
}

}  // namespace omni
