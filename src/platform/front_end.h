#pragma once

#include "platform/clock.h"
#include "platform/composed_frame.h"
#include "platform/keyboard.h"
#include "platform/vga_text_display.h"

namespace omni {

// Where the emulated PC's picture goes and its keys come from: a real terminal, a window, or a
// script in tests. The PC calls it from its one thread, at every frame and whenever the program
// polls or waits for keys.
class FrontEnd {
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
    if (WantsFrames()) Present(display.Compose());
  }
  // Whether Present wants every frame (composing one costs a little).
  virtual bool WantsFrames() const { return true; }
  // The frame the display has just shown.
  virtual void Present(const ComposedFrame& frame) = 0;
};

}  // namespace omni
