#pragma once

#include "base/key_codes.h"

namespace omni {

// What a terminal's input means to the emulated PC: a key for the BIOS buffer, Ctrl-Break, or
// the user's request to suspend the program (Ctrl+Z, which raw mode delivers as a byte); or, for
// the front-end, the terminal's answer to a request for its device attributes (DA1), which it
// sends once it has processed everything written before the request.
struct InputEvent {
  enum class Kind : uint8_t { kKey, kBreak, kSuspend, kDeviceAttributes };
  Kind kind = Kind::kKey;
  KeyStroke key;

  static constexpr InputEvent Key(KeyStroke stroke) { return {Kind::kKey, stroke}; }
  static constexpr InputEvent Break() { return {Kind::kBreak, {}}; }
  static constexpr InputEvent Suspend() { return {Kind::kSuspend, {}}; }
  static constexpr InputEvent DeviceAttributes() { return {Kind::kDeviceAttributes, {}}; }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace omni
