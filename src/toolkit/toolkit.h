#pragma once

#include <cstdint>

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

// Sets the toolkit to its starting state: default colours, insert mode, no key read yet. Draws
// nothing and leaves the cursor alone.
void InitialiseToolkit();

void SetFieldColours(const FieldColours& colours);
// The same, as four bytes in the order of FieldColours.
void SetFieldColours(uint8_t normal, uint8_t focused, uint8_t area, uint8_t inactive);
const FieldColours& CurrentFieldColours();

// The code of the key being handled by the form run (the last key read): the character code,
// or 256 + scan code for a key without a character.
int LastKey();

// Insert (typing pushes the text on) or overwrite (typing replaces the character under the
// cursor); one mode for every field and area, switched with the Insert key.
bool InsertMode();
void ToggleInsertMode();

}  // namespace omni
