#pragma once

#include <optional>

#include "frontends/keys/input_event.h"

namespace omni::key_decoding {

// A bracketed paste in progress, and its characters as typed keys.
class PastedText {
 public:
  bool Active() const { return active_; }
  void Start() {
    active_ = true;
    line_ended_by_cr_ = false;
  }
  void End() { active_ = false; }

  // A pasted character as typed: a line break (CR, LF or CR LF) is Enter, Tab is Tab, Ctrl+C is
  // Ctrl-Break as ever, other control characters are dropped. The key is marked as pasted, so the
  // program can keep pasted line breaks from moving the applicant on.
  std::optional<InputEvent> Key(char32_t c);

 private:
  bool active_ = false;
  bool line_ended_by_cr_ = false;  // a LF right after a CR ends no second line
};

}  // namespace omni::key_decoding
