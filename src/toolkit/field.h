#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/form_item.h"

namespace omni {

// The case rule of a field's value.
enum class FieldCase : uint8_t { kAsTyped = 0, kUpper = 1 };

// A one-line input field: a run of positions on one screen row holding the typed characters, at
// most `capacity` of them, edited with a cursor that stands on a position or just after the last
// typed character. The kinds of field decide which character a position takes, how the positions
// lie on the screen and whether typing replaces or inserts.
//
// Editing keys: Left, Right, Home, End, Backspace, Delete, Insert (insert or overwrite, shown by
// the cursor's shape), Ctrl+Y (clears the field). A field entered puts the cursor on its first
// position, so nothing is replaced or lost by just passing through. Typing that does not fit is
// refused and everything typed stays.
class Field : public FormItem {
 public:
  void SetPadCharacter(char pad) { pad_ = pad; }  // shown in positions not typed
  void SetFieldCase(FieldCase rule) { value_case_ = rule; }
  void SetCaseWhileTyping(bool upper) { upper_while_typing_ = upper; }
  // Only these characters can be typed (checked before any case change); empty allows all.
  void SetAllowedCharacters(std::string_view allowed) { allowed_ = allowed; }
  void SetFieldValue(std::string_view value);
  // The typed characters, after the field's case rule.
  std::string GetFieldValue() const;
  // An inactive field is drawn but skipped by field movement and not editable.
  void SetFieldActive(bool active) { active_ = active; }
  bool IsActive() const { return active_; }

  bool CanFocus() const override { return active_; }
  void Draw(Look look) const override;
  void Enter() override;
  void Leave() override;
  KeyResult HandleKey(KeyInput key) override;
  CursorPlace Cursor() const override;

 protected:
  Field(Toolkit& toolkit, int column, int row, int capacity);

  Toolkit& toolkit() const { return toolkit_; }

  // What a cell of the field shows.
  enum class CellKind { kTyped, kPad, kLiteral };
  struct CellView {
    char character;
    CellKind kind;
  };

  int capacity() const { return capacity_; }
  int cell_count() const { return cell_count_; }
  const std::string& value() const { return value_; }
  int cursor() const { return cursor_; }
  char pad() const { return pad_; }
  void SetCellCount(int cells) { cell_count_ = cells; }

  // The character stored when `c` is typed at `position`, or nothing when it does not belong.
  virtual std::optional<char> Fit(int position, char c) const = 0;
  // Whether typing replaces the typed character under the cursor (else it is pushed on).
  virtual bool Overwrites() const = 0;
  virtual CellView CellAt(int cell) const = 0;
  // The cell (0-based) the cursor stands on; the cell after the field when it is full.
  virtual int CursorCell() const = 0;
  // Called after every change of text or cursor.
  virtual void FollowCursor() {}

 private:
  KeyResult Type(char c);
  void MoveTo(int position);

  Toolkit& toolkit_;
  int column_, row_, capacity_;
  int cell_count_ = 0;
  std::string value_;
  int cursor_ = 0;  // 0 to value_.size()
  char pad_ = ' ';
  FieldCase value_case_ = FieldCase::kAsTyped;
  bool upper_while_typing_ = false;
  std::string allowed_;
  bool active_ = true;
};

}  // namespace omni
