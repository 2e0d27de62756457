#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/composed_frame.h"
#include "platform/keyboard.h"
#include "platform/vga_text_display.h"

namespace omni {

// Where the emulated PC's picture goes and its keys come from: a real terminal, a window, or a
// script in tests. The PC calls it from its one thread, at every frame and whenever the program
// polls or waits for keys; its clock lets real time pass through the front-end's SleepFor.
class FrontEnd : public RealTimeSleep {
 public:
  virtual ~FrontEnd() = default;

  // The display has begun a frame: its registers, memory and latched values are that frame's.
  virtual void FrameStarted(const VgaTextDisplay& display) = 0;
  // Puts the keys that have arrived by now into the keyboard buffer, without waiting.
  virtual void DeliverKeys(Keyboard& keyboard, Clock& clock) = 0;
  // The program has nothing to do until a key arrives: wait for one (or for a while), letting
  // emulated time run on, then deliver what has come.
  virtual void AwaitKeys(Keyboard& keyboard, Clock& clock) = 0;
};

// A front-end that shows the display in whole character cells: each frame composed as a
// ComposedFrame.
class CellFrontEnd : public FrontEnd {
 public:
  void FrameStarted(const VgaTextDisplay& display) final {
    display_ = &display;
    if (!WantsFrames()) return;
    presented_ = display.Compose();
    Present(*presented_);
  }
  // Whether Present wants every frame (composing one costs a little).
  virtual bool WantsFrames() const { return true; }
  // The frame the display has just shown.
  virtual void Present(const ComposedFrame& frame) = 0;

 protected:
  // Whether the display goes on showing the frame last presented for as long as the program
  // does nothing: it composes the same frame now, and no register written waits for the beam to
  // take it. While the program waits for a key, the front-end then need not wake for frames.
  bool DisplayStill() const {
    return display_ != nullptr && presented_ && !display_->LatchesPending() &&
           display_->Compose() == *presented_;
  }

 private:
  const VgaTextDisplay* display_ = nullptr;
  std::optional<ComposedFrame> presented_;
};

}  // namespace omni
