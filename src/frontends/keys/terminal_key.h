#pragma once

#include <optional>
#include <variant>

#include "base/key_codes.h"
#include "frontends/keys/input_event.h"

namespace omni {

// A key as a terminal reports it: a named key or a character (a Unicode code point, control
// characters included), with the modifiers the terminal says were held.
struct TerminalKey {
  std::variant<PcKey, char32_t> key;
  KeyModifiers modifiers;
  friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

// Adds the modifiers of xterm's modifier parameter (1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8; Meta
// counts as Alt).
void AddModifierParameter(KeyModifiers& modifiers, int parameter);

// What the PC makes of a terminal key: the BIOS key, Ctrl-Break for Ctrl+C, a suspend request
// for Ctrl+Z; nothing for keys the PC cannot type (characters code page 437 lacks, Alt with a
// character no key of a US keyboard gives, Ctrl with a character other than a
// letter). Alt+Space is a space, as on the PC.
std::optional<InputEvent> ToInputEvent(const TerminalKey& key);

}  // namespace omni
