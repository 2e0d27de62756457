#pragma once

#include "base/key_codes.h"

namespace omni {

// What a terminal's input means to the emulated PC: a key for the BIOS buffer, Ctrl-Break, or
// the user's request to suspend the program (Ctrl+Z, which raw mode delivers as a byte); or, for
// the front-end, the terminal's answer to a request for its device attributes (DA1), which it
// sends once it has processed everything written before the request. SyncTERM's CTerm answers
// as itself, which tells the front-end it draws on an ANSI-BBS terminal. Or the terminal's
// report of the colour it was set to, which tells whether it has 24-bit colour; or its report of
// the cursor's position (after a move to the far corner, the screen's size).
struct InputEvent {
  enum class Kind : uint8_t {
    kKey,
    kBreak,
    kSuspend,
    kDeviceAttributes,
    kColourReport,
    kCursorReport,
  };
  Kind kind = Kind::kKey;
  KeyStroke key;
  // kDeviceAttributes: the answer is CTerm's. kColourReport: the terminal kept the 24-bit colour
  // it was set to (it has 24-bit colour).
  bool flag = false;
  int row = 0, column = 0;  // kCursorReport: where the cursor is, 1-based

  static constexpr InputEvent Key(KeyStroke stroke) { return {Kind::kKey, stroke}; }
  static constexpr InputEvent Break() { return {Kind::kBreak, {}}; }
  static constexpr InputEvent Suspend() { return {Kind::kSuspend, {}}; }
  static constexpr InputEvent DeviceAttributes(bool from_cterm = false) {
    return {Kind::kDeviceAttributes, {}, from_cterm};
  }
  static constexpr InputEvent ColourReport(bool true_colour) {
    return {Kind::kColourReport, {}, true_colour};
  }
  static constexpr InputEvent CursorReport(int row, int column) {
    return {Kind::kCursorReport, {}, false, row, column};
  }
  bool from_cterm() const { return kind == Kind::kDeviceAttributes && flag; }
  bool true_colour() const { return kind == Kind::kColourReport && flag; }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace omni
