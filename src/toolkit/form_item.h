#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/toolkit.h"

namespace omni {

// One key as a form run takes it.
struct KeyInput {
  int code = 0;         // the character, or 256 + scan code
  bool pasted = false;  // part of pasted text: always text, never a command
};

// Reads one key (waiting for it) and makes it the LastKey.
KeyInput ReadFormKey();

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
