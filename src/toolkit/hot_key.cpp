/*
 * HotKey gives one fixed action for one key code. ControlKeys gives the form-wide actions from a
 * four-entry table. Both take part in a form run only through ActionFor.
 */
#include "toolkit/hot_key.h"

#include <array>
#include <utility>

#include "base/key_codes.h"

namespace omni {

HotKey CreateHotKey(int key_code, FormAction action) {
  return HotKey(key_code, action);
}

std::optional<FormAction> HotKey::ActionFor(int code) const {
  if (code == key_code_) return action_;
  return std::nullopt;
}

ControlKeys CreateControlKeys() {
  return ControlKeys();
}

std::optional<FormAction> ControlKeys::ActionFor(int code) const {
  static constexpr std::array<std::pair<int, FormAction>, 4> kKeys = {{
      {form_key::kF10, kFinished},
      {ascii::kTab, kNextField},
      {form_key::kShiftTab, kPreviousField},
      {ascii::kEscape, kEscaped},
  }};
  // The table's codes are distinct, so at most one entry matches.
  for (const auto& [key_code, action] : kKeys) {
    if (code == key_code) return action;
  }
  return std::nullopt;
}

}  // namespace omni
