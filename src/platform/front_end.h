#pragma once

#include "platform/clock.h"
#include "platform/composed_frame.h"
#include "platform/keyboard.h"

namespace omni {

// Where the emulated PC's picture goes and its keys come from: a real terminal, or a script in
// tests. The PC calls it from its one thread, at every frame and whenever the program polls or
// waits for keys.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Whether Present wants every frame (composing one costs a little).
  virtual bool WantsFrames() const { return true; }
  // The frame the display has just shown.
  virtual void Present(const ComposedFrame& frame) = 0;
  // Puts the keys that have arrived by now into the keyboard buffer, without waiting.
  virtual void DeliverKeys(Keyboard& keyboard, Clock& clock) = 0;
  // The program has nothing to do until a key arrives: wait for one (or for a while), letting
  // emulated time run on, then deliver what has come.
  virtual void AwaitKeys(Keyboard& keyboard, Clock& clock) = 0;
  // The same, when nothing on the display can change before a key comes: the front-end need not
  // wake for the display's frames (emulated time catches up once a key has come).
  virtual void AwaitKeysWhileStill(Keyboard& keyboard, Clock& clock) { AwaitKeys(keyboard, clock); }
};

}  // namespace omni
