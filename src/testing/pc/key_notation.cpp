/*
 * Splits the brace notation into runs of plain text and named keys, passing each to a callback in
 * order. Each named key carries its keystroke and the name tmux send-keys uses for it.
 * TypeKeyNotation queues the result on a headless front end, with a chosen gap before the first
 * key. PasteText queues pasted characters 1 ms apart.
 */
#include "testing/pc/key_notation.h"

#include <array>
#include <stdexcept>
#include <string>

namespace omni::testing {
namespace {

// The result refers into the static table, so it stays valid after return. An unknown name throws.
const NamedKey& FindNamedKey(std::string_view name) {
  static constexpr std::array<NamedKey, 22> kKeys = {{
      {"Left", ExtendedKey(scan::kLeft), "Left"},
      {"Right", ExtendedKey(scan::kRight), "Right"},
      {"Up", ExtendedKey(scan::kUp), "Up"},
      {"Down", ExtendedKey(scan::kDown), "Down"},
      {"Home", ExtendedKey(scan::kHome), "Home"},
      {"End", ExtendedKey(scan::kEnd), "End"},
      {"Ins", ExtendedKey(scan::kInsert), "IC"},
      {"Del", ExtendedKey(scan::kDelete), "DC"},
      {"BS", CharacterKey(ascii::kBackspace), "BSpace"},
      {"Enter", CharacterKey(ascii::kEnter), "Enter"},
      {"Tab", CharacterKey(ascii::kTab), "Tab"},
      {"ShiftTab", ExtendedKey(scan::kShiftTab), "BTab"},
      {"Esc", CharacterKey(ascii::kEscape), "Escape"},
      {"F1", ExtendedKey(scan::kF1), "F1"},
      {"F10", ExtendedKey(scan::kF10), "F10"},
      {"PgUp", ExtendedKey(scan::kPageUp), "PPage"},
      {"PgDn", ExtendedKey(scan::kPageDown), "NPage"},
      {"CtrlY", CharacterKey(ascii::kCtrlY), "C-y"},
      {"CtrlLeft", ExtendedKey(scan::kCtrlLeft), "C-Left"},
      {"CtrlRight", ExtendedKey(scan::kCtrlRight), "C-Right"},
      {"AltD", ExtendedKey(scan::kAltD), "M-d"},
      {"Space", CharacterKey(ascii::kSpace), "Space"},
  }};
  for (const NamedKey& key : kKeys) {
    if (key.name == name) return key;
  }
  throw std::invalid_argument("unknown key name in notation: " + std::string(name));
}

}  // namespace

void ParseKeyNotation(std::string_view notation, const std::function<void(std::string_view)>& text,
                      const std::function<void(const NamedKey&)>& key) {
  while (!notation.empty()) {
    if (notation.front() == '{') {
      // Since the front is '{', close is at least 1, and "{}" gives an empty name, which is
      // rejected as unknown.
      const std::size_t close = notation.find('}');
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed key name");
      key(FindNamedKey(notation.substr(1, close - 1)));
      notation.remove_prefix(close + 1);
    } else {
      // find gives npos when no '{' is left, and min clamps that to the rest of the notation. Each
      // text run is non-empty. For example, "ab{Left}c" gives text("ab"), key(Left), text("c").
      const std::size_t end = std::min(notation.find('{'), notation.size());
      text(notation.substr(0, end));
      notation.remove_prefix(end);
    }
  }
}

void TypeKeyNotation(HeadlessFrontEnd& front_end, std::string_view notation, int64_t first_gap_ns) {
  // Only the first key queued, a character or a named key, uses first_gap_ns. After that, type
  // resets the gap to the default. An empty notation queues nothing.
  int64_t gap_ns = first_gap_ns;
  const auto type = [&](KeyStroke key) {
    front_end.Type(key, gap_ns);
    gap_ns = HeadlessFrontEnd::kDefaultKeyGapNs;
  };
  ParseKeyNotation(
      notation,
      [&](std::string_view text) {
        for (const char c : text) type(CharacterKey(static_cast<uint8_t>(c)));
      },
      [&](const NamedKey& named) { type(named.key); });
}

void PasteText(HeadlessFrontEnd& front_end, std::string_view text) {
  for (const char c : text) {
    // Each pasted character arrives 1 ms after the one before, and '\n' becomes Enter.
    front_end.Type(PastedKey(c == '\n' ? ascii::kEnter : static_cast<uint8_t>(c)), 1'000'000);
  }
}

}  // namespace omni::testing
