/*
 * Keeps a field's typed text and cursor, and leaves to the subclass's Fit, Overwrites, CellAt and
 * CursorCell how cells are shown, which character a position takes and whether typing overwrites.
 * Every change of text or cursor ends in MoveTo, which clamps the cursor to the text and then
 * calls FollowCursor. HandleKey turns editing keys into cursor moves and erasures, and sends
 * typeable keys through Type, which checks the allowed characters, the capacity and Fit before
 * storing anything.
 */
#include "toolkit/field.h"

#include <algorithm>

#include "base/key_codes.h"
#include "toolkit/screen_cells.h"

namespace omni {
Field::Field(Toolkit& toolkit, int column, int row, int capacity)
    : toolkit_(toolkit), column_(column), row_(row), capacity_(std::max(capacity, 0)) {}

void Field::SetFieldValue(std::string_view value) {
  // A value longer than the capacity is cut to it, and the cursor goes back to the start.
  value_ = value.substr(0, capacity_);
  MoveTo(0);
}

std::string Field::GetFieldValue() const {
  std::string value = value_;
  if (value_case_ == FieldCase::kUpper)
    std::transform(value.begin(), value.end(), value.begin(), UpperCase);
  return value;
}

void Field::Draw(Look look) const {
  const FieldColours& colours = toolkit_.CurrentFieldColours();
  // The pad attribute follows the look. Typed cells show in the focused colour whatever the look,
  // literals show in their own attribute, and a refusal colours every cell alike.
  const uint8_t pad_attribute = look == Look::kFocused ? colours.focused
                                : active_              ? colours.normal
                                                       : colours.inactive;
  for (int cell = 0; cell < cell_count_; ++cell) {
    const CellView view = CellAt(cell);
    uint8_t attribute = view.kind == CellKind::kTyped     ? colours.focused
                        : view.kind == CellKind::kLiteral ? kPictureLiteralAttribute
                                                          : pad_attribute;
    if (look == Look::kRefused) attribute = kRefusalAttribute;
    toolkit_.PutCell(column_ + cell, row_, static_cast<uint8_t>(view.character), attribute);
  }
}

void Field::Enter() {
  MoveTo(0);
}
void Field::Leave() {
  MoveTo(0);
}

CursorPlace Field::Cursor() const {
  return {column_ + CursorCell(), row_, Overwrites()};
}

void Field::MoveTo(int position) {
  cursor_ = std::clamp(position, 0, static_cast<int>(value_.size()));
  FollowCursor();
}

KeyResult Field::HandleKey(KeyInput key) {
  if (!active_) return KeyResult::kIgnored;
  if (key.pasted) {
    // A pasted line break or tab is a blank here; other control characters of a paste are dropped.
    if (key.code == ascii::kEnter || key.code == ascii::kTab) return Type(' ');
    return IsTypeable(key.code) ? Type(static_cast<char>(key.code)) : KeyResult::kDone;
  }
  const int size = static_cast<int>(value_.size());
  switch (key.code) {
    case form_key::kLeft:
      MoveTo(cursor_ - 1);
      return KeyResult::kDone;
    case form_key::kRight:
      MoveTo(cursor_ + 1);
      return KeyResult::kDone;
    case form_key::kHome:
      MoveTo(0);
      return KeyResult::kDone;
    case form_key::kEnd:
      MoveTo(size);
      return KeyResult::kDone;
    case ascii::kBackspace:
      if (cursor_ > 0) {
        value_.erase(cursor_ - 1, 1);
        MoveTo(cursor_ - 1);
      }
      return KeyResult::kDone;
    case form_key::kDelete:
      if (cursor_ < size) value_.erase(cursor_, 1);
      // MoveTo runs even when nothing was erased, so FollowCursor sees every Delete.
      MoveTo(cursor_);
      return KeyResult::kDone;
    case form_key::kInsert:
      toolkit_.ToggleInsertMode();
      return KeyResult::kDone;
    case ascii::kCtrlY:
      value_.clear();
      MoveTo(0);
      return KeyResult::kDone;
    default:
      return IsTypeable(key.code) ? Type(static_cast<char>(key.code)) : KeyResult::kIgnored;
  }
}

KeyResult Field::Type(char c) {
  if (!allowed_.empty() && allowed_.find(c) == std::string::npos) return KeyResult::kRefused;
  if (upper_while_typing_) c = UpperCase(c);
  // Overwriting applies only over a typed character. At the end of the text the character is
  // inserted instead, so the capacity check applies to it.
  const bool replace = Overwrites() && cursor_ < static_cast<int>(value_.size());
  if (!replace && static_cast<int>(value_.size()) >= capacity_) return KeyResult::kRefused;
  // Fit sees the position and the character after any upper-casing, and its result, not c, is what
  // gets stored.
  const std::optional<char> fitted = Fit(cursor_, c);
  if (!fitted) return KeyResult::kRefused;
  if (replace) {
    value_[cursor_] = *fitted;
  } else {
    value_.insert(value_.begin() + cursor_, *fitted);
  }
  MoveTo(cursor_ + 1);
  return KeyResult::kDone;
}

}  // namespace omni
