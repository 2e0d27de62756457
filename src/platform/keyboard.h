#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/key_codes.h"

namespace omni {

// The BIOS keyboard buffer: a ring of 16 words holding at most 15 keys; a key that finds it full
// is lost, as on the PC. Ctrl-Break is not a key: it raises a flag for the next key read.
class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  bool Push(KeyStroke key);  // false when the buffer is full and the key is lost
  bool HasKey() const { return count_ > 0; }
  std::optional<KeyStroke> Pop();
  void Clear() { count_ = 0; }
  int count() const { return count_; }

  void PressBreak() { break_pending_ = true; }
  bool BreakPending() const { return break_pending_; }
  bool TakeBreak() {
    const bool pending = break_pending_;
    break_pending_ = false;
    return pending;
  }

 private:
  std::array<KeyStroke, kCapacity> keys_{};
  int head_ = 0;
  int count_ = 0;
  bool break_pending_ = false;
};

}  // namespace omni
