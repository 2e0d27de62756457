/*
 * CreatePictureField records the picture index of each "#" or "!" cell. Typed position i then
 * lives in cell position_cells_[i]. Fit validates characters by position, while CellAt and
 * CursorCell map back to picture cells to draw the field and place the cursor. GetFormattedValue
 * merges the typed value into a copy of the picture.
 */
#include "toolkit/picture_field.h"

#include <algorithm>

#include "toolkit/screen_cells.h"

namespace omni {

// The base gets the number of typing positions, and SetCellCount gets the whole picture length
// with its literals: for "[###]" these are 3 and 5.
PictureField::PictureField(Toolkit& toolkit, int column, int row, std::string_view picture,
                           std::vector<int> position_cells)
    : Field(toolkit, column, row, static_cast<int>(position_cells.size())),
      picture_(picture),
      position_cells_(std::move(position_cells)) {
  SetCellCount(static_cast<int>(picture_.size()));
}

std::unique_ptr<PictureField> CreatePictureField(Toolkit& toolkit, int column, int row,
                                                 std::string_view picture) {
  std::vector<int> position_cells;
  for (int cell = 0; cell < static_cast<int>(picture.size()); ++cell) {
    if (IsPicturePosition(picture[cell])) position_cells.push_back(cell);
  }
  return std::unique_ptr<PictureField>(
      new PictureField(toolkit, column, row, picture, std::move(position_cells)));
}

// A "!" position takes any character, upper-cased; a "#" position takes only a digit, '-' or '.'.
std::optional<char> PictureField::Fit(int position, char c) const {
  if (picture_[position_cells_[position]] == '!') return UpperCase(c);
  if ((c >= '0' && c <= '9') || c == '-' || c == '.') return c;
  return std::nullopt;
}

// Literal cells show the picture character. A position cell shows its typed character, or the pad
// if the value is shorter.
PictureField::CellView PictureField::CellAt(int cell) const {
  if (!IsPicturePosition(picture_[cell])) return {picture_[cell], CellKind::kLiteral};
  const auto position =
      std::find(position_cells_.begin(), position_cells_.end(), cell) - position_cells_.begin();
  if (position < static_cast<int>(value().size())) return {value()[position], CellKind::kTyped};
  return {pad(), CellKind::kPad};
}

// Once every position is filled the cursor waits one cell after the last position cell: for "###"
// with "123", cell 3.
int PictureField::CursorCell() const {
  if (position_cells_.empty()) return 0;
  if (cursor() < static_cast<int>(position_cells_.size())) return position_cells_[cursor()];
  return position_cells_.back() + 1;
}

// For "###" holding "7" this gives "7  ".
std::string PictureField::GetFormattedValue() const {
  std::string formatted = picture_;
  const std::string typed = GetFieldValue();
  for (std::size_t position = 0; position < position_cells_.size(); ++position) {
    formatted[position_cells_[position]] = position < typed.size() ? typed[position] : ' ';
  }
  return formatted;
}

}  // namespace omni
