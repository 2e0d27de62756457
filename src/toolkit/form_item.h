#pragma once

#include <cstdint>
#include <optional>

#include "base/key_codes.h"
#include "toolkit/toolkit.h"

namespace omni {

// The codes of the keys without a character, as a form run reads them.
namespace form_key {
constexpr int Extended(uint8_t scan_code) {
  return ToolkitKeyCode(ExtendedKey(scan_code));
}
constexpr int kUp = Extended(scan::kUp), kDown = Extended(scan::kDown);
constexpr int kLeft = Extended(scan::kLeft), kRight = Extended(scan::kRight);
constexpr int kHome = Extended(scan::kHome), kEnd = Extended(scan::kEnd);
constexpr int kInsert = Extended(scan::kInsert), kDelete = Extended(scan::kDelete);
constexpr int kPageUp = Extended(scan::kPageUp), kPageDown = Extended(scan::kPageDown);
constexpr int kCtrlLeft = Extended(scan::kCtrlLeft), kCtrlRight = Extended(scan::kCtrlRight);
constexpr int kShiftTab = Extended(scan::kShiftTab), kF10 = Extended(scan::kF10);
}  // namespace form_key

// How an item is drawn.
enum class Look { kPlain, kFocused, kRefused };

// What an editing item did with a key.
enum class KeyResult {
  kIgnored,  // not an editing key of this item
  kDone,     // handled (even if nothing changed, like Left at the start)
  kRefused,  // typing that does not fit: the applicant is shown a signal
};

// Where the cursor stands for the item with focus, and its shape.
struct CursorPlace {
  int column = 1, row = 1;
  bool overwrite = false;  // typing replaces the character under the cursor
};

// Anything a form visits, in the order it was added: keys that steer the form (hot keys, control
// keys) and items that take focus and edit (fields, text areas).
class FormItem {
 public:
  virtual ~FormItem() = default;

  // The action this item gives a key, before any field sees it.
  virtual std::optional<FormAction> ActionFor(int /*code*/) const { return std::nullopt; }

  // Whether field movement may stop here.
  virtual bool CanFocus() const { return false; }
  virtual void Draw(Look /*look*/) const {}
  virtual void Enter() {}  // focus arrives
  virtual void Leave() {}  // focus leaves, or the run ends
  virtual KeyResult HandleKey(KeyInput /*key*/) { return KeyResult::kIgnored; }
  virtual CursorPlace Cursor() const { return {}; }
};

}  // namespace omni
