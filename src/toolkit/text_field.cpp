#include "toolkit/text_field.h"

#include <algorithm>

namespace omni {

TextField::TextField(Toolkit& toolkit, int column, int row, int width, int maximum)
    : Field(toolkit, column, row, maximum) {
  SetCellCount(std::max(width, 1));
}

std::unique_ptr<TextField> CreateTextField(Toolkit& toolkit, int column, int row, int width,
                                           int maximum) {
  return std::unique_ptr<TextField>(new TextField(toolkit, column, row, width, maximum));
}

std::optional<char> TextField::Fit(int /*position*/, char c) const {
  return c;
}

bool TextField::Overwrites() const {
  return !toolkit().InsertMode();
}

TextField::CellView TextField::CellAt(int cell) const {
  const int position = scroll_ + cell;
  if (position < static_cast<int>(value().size())) return {value()[position], CellKind::kTyped};
  return {pad(), CellKind::kPad};
}

void TextField::FollowCursor() {
  const int width = cell_count();
  const int size = static_cast<int>(value().size());
  // Show as much of the text as fits, then bring the cursor into view. It may stand on the cell
  // after the field only when the field is full and the cursor after its last character.
  scroll_ = std::min(scroll_, std::max(0, size - width + 1));
  const int last_cell = cursor() == capacity() ? width : width - 1;
  if (cursor() < scroll_) scroll_ = cursor();
  if (cursor() - scroll_ > last_cell) scroll_ = cursor() - last_cell;
}

}  // namespace omni
