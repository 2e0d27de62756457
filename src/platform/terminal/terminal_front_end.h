#pragma once

#include <chrono>
#include <deque>
#include <string_view>

#include "platform/front_end.h"
#include "platform/terminal/frame_renderer.h"
#include "platform/terminal/key_decoder.h"

namespace omni {

// The front-end of a real terminal: every frame the display shows is drawn on it (what changed,
// in one write), and the keys typed on it go into the PC's keyboard buffer. Keys beyond the
// buffer's room wait here, so a long paste is typed whole. Between frames it handles the
// terminal's signals: a resize redraws everything, Ctrl+Z (or SIGTSTP) gives the terminal back
// and stops the process, and on continuing it takes the terminal again and redraws. When the
// terminal hangs up, the process ends.
class TerminalFrontEnd : public CellFrontEnd {
 public:
  TerminalFrontEnd(int input_fd, int output_fd, ColourDepth depth, CursorControl cursor_control,
                   KeyDecoder::EscapeTab escape_tab);

  // Frames that come in a burst (the clock catching up after the process was held up or
  // stopped) are not worth drawing: only one every half frame period of real time is.
  bool WantsFrames() const override;
  void Present(const ComposedFrame& frame) override;
  void DeliverKeys(Keyboard& keyboard, Clock& clock) override;
  void AwaitKeys(Keyboard& keyboard, Clock& clock) override;

 private:
  // Keys typed beyond this many waiting are dropped (a runaway paste).
  static constexpr size_t kMostKeysWaiting = 65'536;

  void HandleSignals();
  void Suspend();
  void Write(std::string_view bytes);

  int input_fd_, output_fd_;
  CursorControl cursor_control_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  std::deque<KeyStroke> keys_waiting_;
  std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace omni
