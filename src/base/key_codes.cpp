/*
 * Turns a letter, or a named PC key with modifiers, into the character and scan codes an
 * enhanced-keyboard BIOS delivers. AltLetterScan maps letters through a table of Alt scan codes.
 * PcKeyStroke looks up one row per PcKey and picks a column by the strongest modifier held.
 */
#include "base/key_codes.h"

#include <array>
#include <iterator>

namespace omni {

uint8_t AltLetterScan(char letter) {
  // The scan codes of the letter keys, in alphabetical order.
  static constexpr std::array<uint8_t, 26> kLetterScans = {
      scan::kAltA, scan::kAltB, scan::kAltC, scan::kAltD, scan::kAltE, scan::kAltF, scan::kAltG,
      scan::kAltH, scan::kAltI, scan::kAltJ, scan::kAltK, scan::kAltL, scan::kAltM, scan::kAltN,
      scan::kAltO, scan::kAltP, scan::kAltQ, scan::kAltR, scan::kAltS, scan::kAltT, scan::kAltU,
      scan::kAltV, scan::kAltW, scan::kAltX, scan::kAltY, scan::kAltZ};
  // Both cases give the same scan code: Alt+a and Alt+A are one key.
  if (letter >= 'a' && letter <= 'z') return kLetterScans[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterScans[letter - 'A'];
  // Any character that is not a letter, digits included, gives 0.
  return 0;
}

KeyStroke PcKeyStroke(PcKey key, KeyModifiers modifiers) {
  struct Row {
    KeyStroke plain, shift, ctrl, alt;
  };
  constexpr auto x = ExtendedKey;
  // Short aliases keep each table row on one line. In the table, Ctrl+Enter gives character 10,
  // Alt+Enter gives extended scan 28, and Shift+Tab turns into an extended key.
  constexpr auto c = CharacterKey;
  // One row per PcKey, in its order. Shift changes none of the cursor keys; F1-F10 with Shift,
  // Ctrl and Alt run 84-93, 94-103 and 104-113.
  static constexpr Row kRows[] = {
      {x(scan::kUp), x(scan::kUp), x(141), x(152)},
      {x(scan::kDown), x(scan::kDown), x(145), x(160)},
      {x(scan::kRight), x(scan::kRight), x(scan::kCtrlRight), x(157)},
      {x(scan::kLeft), x(scan::kLeft), x(scan::kCtrlLeft), x(155)},
      {x(scan::kHome), x(scan::kHome), x(119), x(151)},
      {x(scan::kEnd), x(scan::kEnd), x(117), x(159)},
      {x(scan::kPageUp), x(scan::kPageUp), x(132), x(153)},
      {x(scan::kPageDown), x(scan::kPageDown), x(118), x(161)},
      {x(scan::kInsert), x(scan::kInsert), x(146), x(162)},
      {x(scan::kDelete), x(scan::kDelete), x(147), x(163)},
      {x(scan::kF1), x(84), x(94), x(104)},
      {x(scan::kF2), x(85), x(95), x(105)},
      {x(scan::kF3), x(86), x(96), x(106)},
      {x(scan::kF4), x(87), x(97), x(107)},
      {x(scan::kF5), x(88), x(98), x(108)},
      {x(scan::kF6), x(89), x(99), x(109)},
      {x(scan::kF7), x(90), x(100), x(110)},
      {x(scan::kF8), x(91), x(101), x(111)},
      {x(scan::kF9), x(92), x(102), x(112)},
      {x(scan::kF10), x(93), x(103), x(113)},
      {x(scan::kF11), x(135), x(137), x(139)},
      {x(scan::kF12), x(136), x(138), x(140)},
      {c(ascii::kTab), x(scan::kShiftTab), x(148), x(165)},
      {c(ascii::kEnter), c(ascii::kEnter), c(10), x(28)},
      {c(ascii::kBackspace), c(ascii::kBackspace), c(127), x(14)},
      {c(ascii::kEscape), c(ascii::kEscape), c(ascii::kEscape), x(1)},
  };
  // Ties the table to the enum through its last member, kEscape: adding a PcKey without a row
  // fails to compile.
  static_assert(std::size(kRows) == static_cast<size_t>(PcKey::kEscape) + 1);
  // The row index is the enum value, so rows must stay in PcKey order.
  const Row& row = kRows[static_cast<size_t>(key)];
  // Alt is checked first, then Ctrl, then Shift; Ctrl+Alt+Up therefore gives row.alt, extended
  // scan 152.
  if (modifiers.alt) return row.alt;
  if (modifiers.ctrl) return row.ctrl;
  if (modifiers.shift) return row.shift;
  return row.plain;
}

}  // namespace omni
