#include "testing/program/picture_pc.h"

#include <algorithm>

#include "platform/process_exit.h"
#include "platform/vga_scanline_renderer.h"
#include "platform/vga_timing.h"
#include "testing/program/whole_program.h"

namespace omni::testing {

uint64_t PictureHash(const VgaPicture& picture) {
  uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
  for (const uint32_t pixel : picture.pixels) hash = (hash ^ pixel) * 0x100000001B3;
  return hash;
}

void PicturePc::DrawingFrontEnd::FrameStarted(const VgaTextDisplay& display) {
  const int64_t frame = display.ShownFrame().number;
  if (frame == capture_frame) RenderScanLines(display, font, captured);
  // Changes are told by the picture drawn as in frame 8 of the blinking: the cursor hidden,
  // blinking characters shown, so blinking and the cursor changes no picture.
  VgaPicture steady;
  RenderScanLines(display, font, kCursorBlinkFrames, steady);
  if (const uint64_t hash = PictureHash(steady); hash != last_steady) {
    last_change_at = vga_timing::NsAtDot(frame * vga_timing::kDotsPerFrame);
    if (first_change_at < 0 && last_key_at >= 0) first_change_at = last_change_at;
    last_steady = hash;
  }
  if (!drawing || !script.ScriptDone()) return;
  VgaPicture picture;
  for (const int64_t phase :
       {0, kCursorBlinkFrames, kCharacterBlinkFrames, kCharacterBlinkFrames + kCursorBlinkFrames}) {
    RenderScanLines(display, font, frame + phase, picture);
    const uint64_t hash = PictureHash(picture);
    // Most frames repeat one of the few before them.
    if (std::find(frames.end() - std::min<size_t>(frames.size(), 8), frames.end(), hash) ==
        frames.end()) {
      frames.push_back(hash);
    }
  }
}

void PicturePc::Run() {
  try {
    RunWholeProgram(session_);
  } catch (const KeyScriptExhausted&) {
  }
  session_.pc().clock().Advance(2 * vga_timing::kFrameNs);
}

VgaPicture PicturePc::AtRest(int64_t frame) {
  VgaPicture picture;
  RenderScanLines(session_.pc().display(), front_end_.font, frame, picture);
  return picture;
}

}  // namespace omni::testing
