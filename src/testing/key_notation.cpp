/*
 * Turns a short key notation into keys queued on a headless front end. Plain characters become
 * character keys, and a name in braces is looked up in a fixed table of named keys. PasteText
 * queues each character marked as pasted, with a much shorter gap than the default.
 */
#include "testing/key_notation.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/key_codes.h"

namespace omni::testing {
namespace {

// Searches the 22 entries in order. An unknown or empty name throws invalid_argument naming it, so
// a mistyped script fails at once and queues nothing more.
KeyStroke NamedKey(std::string_view name) {
  static const std::array<std::pair<std::string_view, KeyStroke>, 22> kKeys = {{
      {"Left", ExtendedKey(scan::kLeft)},
      {"Right", ExtendedKey(scan::kRight)},
      {"Up", ExtendedKey(scan::kUp)},
      {"Down", ExtendedKey(scan::kDown)},
      {"Home", ExtendedKey(scan::kHome)},
      {"End", ExtendedKey(scan::kEnd)},
      {"Ins", ExtendedKey(scan::kInsert)},
      {"Del", ExtendedKey(scan::kDelete)},
      {"BS", CharacterKey(ascii::kBackspace)},
      {"Enter", CharacterKey(ascii::kEnter)},
      {"Tab", CharacterKey(ascii::kTab)},
      {"ShiftTab", ExtendedKey(scan::kShiftTab)},
      {"Esc", CharacterKey(ascii::kEscape)},
      {"F10", ExtendedKey(scan::kF10)},
      {"PgUp", ExtendedKey(scan::kPageUp)},
      {"PgDn", ExtendedKey(scan::kPageDown)},
      {"CtrlY", CharacterKey(ascii::kCtrlY)},
      {"CtrlLeft", ExtendedKey(scan::kCtrlLeft)},
      {"CtrlRight", ExtendedKey(scan::kCtrlRight)},
      {"AltD", ExtendedKey(scan::kAltD)},
      {"Space", CharacterKey(ascii::kSpace)},
      {"F1", ExtendedKey(scan::kF1)},
  }};
  for (const auto& [key_name, key] : kKeys) {
    if (key_name == name) return key;
  }
  throw std::invalid_argument("unknown key name in script: " + std::string(name));
}

}  // namespace

void TypeKeyNotation(HeadlessFrontEnd& front_end, std::string_view script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      front_end.Type(CharacterKey(static_cast<uint8_t>(script[i])));
      continue;
    }
    // The search starts at the '{' itself, and the first '}' after it ends the name, so "{a{b}"
    // gives the name "a{b".
    const std::size_t close = script.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name");
    front_end.Type(NamedKey(script.substr(i + 1, close - i - 1)));
    // The loop's ++i then steps past the '}'. For example, with "a{Up}b" the '{' is at 1 and close
    // is 4, so the name is "Up" and the next character read is 'b' at 5.
    i = close;
  }
}

void PasteText(HeadlessFrontEnd& front_end, std::string_view text) {
  for (const char c : text) {
    // Each pasted key arrives 1,000,000 ns (1 ms) after the one before, and '\n' is sent as Enter.
    front_end.Type(PastedKey(c == '\n' ? ascii::kEnter : static_cast<uint8_t>(c)), 1'000'000);
  }
}

}  // namespace omni::testing
