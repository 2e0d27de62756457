#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "frontends/keys/key_decoder.h"
#include "platform/drawn_picture.h"
#include "platform/front_end.h"
#include "platform/vga_font.h"
#include "platform/vga_picture.h"
#include "platform/vga_scanline_renderer.h"

namespace omni {

// The emulated VGA on the web page's canvas, dot for dot, and the page's keys into the PC's
// keyboard buffer. A frame is drawn only when it differs from the one on show, and then only the
// rectangle that changed (a cursor blink redraws one cell); frames that come faster than half a
// frame period of real time apart (the clock catching up after the tab was held up) are skipped.
// Keys beyond the buffer's room wait here, so a long paste is typed whole. Waits yield to the
// browser: while the program waits, the page only queues what the user does.
class BrowserFrontEnd : public FrontEnd {
 public:
  explicit BrowserFrontEnd(const VgaFont& font);

  void FrameStarted(const VgaTextDisplay& display) override;
  void DeliverKeys(Keyboard& keyboard, Clock& clock) override;
  // Yields to the browser until a key comes, or until the picture can next change: the next
  // frame while the display's state is new, the next blink while it rests.
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override;
  void SleepFor(std::chrono::nanoseconds duration) override;

 private:
  static constexpr size_t kMostKeysWaiting = 65'536;

  void TakeInputs(Keyboard& keyboard, Clock& clock);
  void Type(std::string_view text, Clock& clock);
  void Draw(int64_t frame);
  bool AtRest() const;
  int64_t NextChangeAt(const Clock& clock, bool at_rest) const;

  const VgaFont& font_;
  const VgaTextDisplay* display_ = nullptr;  // the display of the frames shown
  VgaPicture picture_;
  std::vector<uint8_t> rgba_;  // the picture on the canvas, 4 bytes a dot
  DrawnPicture drawn_;         // when picture_ was drawn, and from what

  KeyDecoder text_decoder_;  // typed and pasted text, as a terminal's
  std::deque<KeyStroke> keys_waiting_;
};

}  // namespace omni
