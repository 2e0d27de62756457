#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/input_event.h"

namespace omni {

// Turns the bytes a terminal sends for keys into the PC's key events: UTF-8 text (converted to
// code page 437), control characters, the escape sequences of xterm, VT220, rxvt, the Linux
// console, tmux and screen (CSI and SS3 forms, xterm's modifier parameters, rxvt's modifier
// finals, modifyOtherKeys and CSI u), Alt as an ESC prefix, and bracketed paste (pasted text
// arrives as typed characters, each line break as Enter). Sequences it does not know, and
// malformed ones, are dropped whole: they are never typed as text.
//
// A lone ESC is the Esc key once no further byte has followed within kEscapeWaitNs; a sequence
// cut short by that wait is dropped.
class KeyDecoder {
 public:
  static constexpr int64_t kEscapeWaitNs = 25'000'000;

  // Decodes the bytes that have arrived by `now_ns`.
  void Feed(std::string_view bytes, int64_t now_ns, std::vector<InputEvent>& events);
  // No byte has come since the last Feed: settles what waited longer than the escape wait.
  void Settle(int64_t now_ns, std::vector<InputEvent>& events);
  // When Settle will have something to settle; -1 when nothing waits.
  int64_t SettleDeadline() const;

 private:
  void Decode(bool settle, std::vector<InputEvent>& events);

  std::string pending_;  // bytes of a sequence or character not yet complete
  int64_t last_arrival_ = 0;
  bool in_paste_ = false;
  bool paste_line_ended_by_cr_ = false;  // a LF right after a CR ends no second line
};

}  // namespace omni
