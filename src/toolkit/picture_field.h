#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/field.h"

namespace omni {

// A field shaped by a picture: each "#" takes a digit, "-" or "."; each "!" takes any character,
// made upper case; every other picture character is shown as it is and skipped. The field holds
// one typed character per "#" or "!" position, filled from the left, and typing replaces the
// character under the cursor.
class PictureField final : public Field {
 public:
  friend std::unique_ptr<PictureField> CreatePictureField(Toolkit& toolkit, int column, int row,
                                                          std::string_view picture);

  // The picture with the typed characters in their positions and blanks in the others.
  std::string GetFormattedValue() const;

 private:
  PictureField(Toolkit& toolkit, int column, int row, std::string_view picture,
               std::vector<int> position_cells);

  std::optional<char> Fit(int position, char c) const override;
  bool Overwrites() const override { return true; }
  CellView CellAt(int cell) const override;
  int CursorCell() const override;

  std::string picture_;
  std::vector<int> position_cells_;  // the picture cell of each typed position
};

std::unique_ptr<PictureField> CreatePictureField(Toolkit& toolkit, int column, int row,
                                                 std::string_view picture);

// Whether a picture character is a typing position (else it is shown and skipped).
constexpr bool IsPicturePosition(char c) {
  return c == '#' || c == '!';
}

}  // namespace omni
