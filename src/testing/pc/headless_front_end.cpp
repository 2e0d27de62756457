/*
 * Keeps a queue of scripted keys and breaks, each with a gap, and hands them to the emulated
 * keyboard once the clock reaches their arrival time. It also counts and stores the frames
 * presented to it.
 */
#include "testing/pc/headless_front_end.h"

#include <algorithm>

#include "platform/process_exit.h"

namespace omni {

void HeadlessFrontEnd::Type(KeyStroke key, int64_t gap_ns) {
  script_.push_back({.key = key, .gap_ns = gap_ns});
}

void HeadlessFrontEnd::TypeText(const char* text) {
  for (; *text != '\0'; ++text) Type(CharacterKey(static_cast<uint8_t>(*text)));
}

void HeadlessFrontEnd::TypeBreak(int64_t gap_ns) {
  script_.push_back({.key = {}, .is_break = true, .gap_ns = gap_ns});
}

void HeadlessFrontEnd::Present(const ComposedFrame& frame) {
  ++presented_;
  frames_.push_back(frame);
}

int64_t HeadlessFrontEnd::HeadArrival(const Clock& clock) {
  if (head_arrival_ < 0) {
    // The arrival is computed once, when the entry first becomes the head, and then cached, so
    // later calls while the clock moves do not push it back. For example, if now is 120 ms and the
    // gap is 50 ms, the key arrives at 170 ms. This needs a non-empty script.
    head_arrival_ = std::max(last_delivery_, clock.Now()) + script_.front().gap_ns;
  }
  return head_arrival_;
}

void HeadlessFrontEnd::DeliverKeys(Keyboard& keyboard, Clock& clock) {
  while (!script_.empty() && HeadArrival(clock) <= clock.Now()) {
    const Entry entry = script_.front();
    script_.pop_front();
    // Resetting makes the next head measure its gap from this delivery.
    head_arrival_ = -1;
    last_delivery_ = clock.Now();
    if (entry.is_break) {
      keyboard.PressBreak();
    } else {
      keyboard.Push(entry.key);
    }
  }
}

void HeadlessFrontEnd::AwaitKeys(Keyboard& keyboard, Clock& clock) {
  // A program waiting for a key with nothing left ends its run through this exception.
  if (script_.empty()) throw KeyScriptExhausted{};
  // The clock jumps straight to the head's arrival, so that key is delivered by the call below.
  clock.AdvanceTo(HeadArrival(clock));
  DeliverKeys(keyboard, clock);
}

}  // namespace omni
