#pragma once

#include "platform/key_codes.h"

namespace omni {

// What a terminal's input means to the emulated PC: a key for the BIOS buffer, Ctrl-Break, or
// the user's request to suspend the program (Ctrl+Z, which raw mode delivers as a byte).
struct InputEvent {
  enum class Kind : uint8_t { kKey, kBreak, kSuspend };
  Kind kind = Kind::kKey;
  KeyStroke key;

  static constexpr InputEvent Key(KeyStroke stroke) { return {Kind::kKey, stroke}; }
  static constexpr InputEvent Break() { return {Kind::kBreak, {}}; }
  static constexpr InputEvent Suspend() { return {Kind::kSuspend, {}}; }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace omni
