#pragma once

#include <cstdint>

// The one key table of the emulated PC. A key arrives as the BIOS delivers it: a character code
// and a scan code. Keys without a character (arrows, function keys, Alt combinations) have
// character code 0; `ReadKeyCode` then gives 0 followed by the scan code, and the form toolkit
// sees such a key as the single code 256 + scan code.
namespace omni {

struct KeyStroke {
  uint8_t character = 0;
  uint8_t scan = 0;
  // Set by a front-end on the characters of pasted text (a line break comes as Enter, 13), so
  // the form can take them as text and never as a command that leaves the field or the page.
  bool pasted = false;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

namespace scan {
// Scan codes of the extended keys this program and its front-ends use.
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltY = 21,
                  kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25;
constexpr uint8_t kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34, kAltH = 35,
                  kAltJ = 36, kAltK = 37, kAltL = 38;
constexpr uint8_t kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49,
                  kAltM = 50;
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68;
constexpr uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                  kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83;
constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116;
constexpr uint8_t kF11 = 133, kF12 = 134;
}  // namespace scan

// Character codes of the keys that have one.
namespace ascii {
constexpr uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27, kSpace = 32;
constexpr uint8_t kCtrlY = 25;
}  // namespace ascii

// The extended key with this scan code.
constexpr KeyStroke ExtendedKey(uint8_t scan_code) {
  return KeyStroke{0, scan_code};
}

// A key with a character; the scan code is left 0 where nothing relies on it.
constexpr KeyStroke CharacterKey(uint8_t character) {
  return KeyStroke{character, 0};
}

// A character of pasted text.
constexpr KeyStroke PastedKey(uint8_t character) {
  return KeyStroke{character, 0, true};
}

// The scan code of Alt and a letter (a-z or A-Z), 0 for any other character.
uint8_t AltLetterScan(char letter);

// The keys other than characters, as a front-end names them before asking what the BIOS gives.
enum class PcKey : uint8_t {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kTab,
  kEnter,
  kBackspace,
  kEscape,
};

// The shift keys held with a key.
struct KeyModifiers {
  bool shift = false, alt = false, ctrl = false;
  friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

// What the BIOS of an enhanced keyboard delivers for `key` with these modifiers: Alt takes
// precedence over Ctrl, Ctrl over Shift, as on the PC.
KeyStroke PcKeyStroke(PcKey key, KeyModifiers modifiers);

// One code per key, as the form toolkit reads keys: the character, or 256 + scan code.
constexpr int ToolkitKeyCode(KeyStroke key) {
  return key.character != 0 ? key.character : 256 + key.scan;
}

}  // namespace omni
