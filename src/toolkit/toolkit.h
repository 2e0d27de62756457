#pragma once

#include <cstdint>

#include "base/key_codes.h"
#include "platform/pc.h"

namespace omni {

// What ends or steers a form run: the result of a key hook, a hot key or the control keys.
using FormAction = uint8_t;
constexpr FormAction kNoAction = 0;
constexpr FormAction kNextField = 1;
constexpr FormAction kPreviousField = 2;
constexpr FormAction kFinished = 3;
constexpr FormAction kEscaped = 4;
constexpr FormAction kFirstStopCode = 9;
constexpr FormAction kLastStopCode = 17;

// Whether this action ends a form run (finished, escaped or one of the stop codes).
constexpr bool EndsRun(FormAction action) {
  return action == kFinished || action == kEscaped ||
         (action >= kFirstStopCode && action <= kLastStopCode);
}

// The colours every field and text area is drawn in.
struct FieldColours {
  uint8_t normal = 7;    // a field without focus (its pad characters)
  uint8_t focused = 15;  // the field with focus, and typed characters everywhere
  uint8_t area = 7;      // a text area's empty cells
  uint8_t inactive = 8;  // a field that cannot be entered (its pad characters)
};

// One key as a form run takes it.
struct KeyInput {
  int code = 0;         // the character, or 256 + scan code
  bool pasted = false;  // part of pasted text: always text, never a command
};

// The form toolkit of a run on a PC: the colours every field and text area is drawn in, and
// insert or overwrite mode. It starts with the default colours in insert mode, draws nothing
// until a form runs and leaves the cursor alone.
class Toolkit {
 public:
  explicit Toolkit(Pc& pc) : pc_(pc) {}
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  Pc& pc() { return pc_; }

  void SetFieldColours(const FieldColours& colours) { colours_ = colours; }
  // The same, as four bytes in the order of FieldColours.
  void SetFieldColours(uint8_t normal, uint8_t focused, uint8_t area, uint8_t inactive) {
    SetFieldColours({.normal = normal, .focused = focused, .area = area, .inactive = inactive});
  }
  const FieldColours& CurrentFieldColours() const { return colours_; }

  // Insert (typing pushes the text on) or overwrite (typing replaces the character under the
  // cursor); one mode for every field and area, switched with the Insert key.
  bool InsertMode() const { return insert_mode_; }
  void ToggleInsertMode() { insert_mode_ = !insert_mode_; }

  // Reads one key, waiting for it.
  KeyInput ReadFormKey();
  // Puts one character cell into video page 0 (1-based column and row); cells off the screen
  // are left out.
  void PutCell(int column, int row, uint8_t character, uint8_t attribute);

 private:
  Pc& pc_;
  FieldColours colours_;
  bool insert_mode_ = true;
};

}  // namespace omni
