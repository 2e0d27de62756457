#pragma once

#include <memory>

#include "toolkit/field.h"

namespace omni {

// A one-line field of `width` cells holding up to `maximum` characters of any kind; a text wider
// than the field scrolls sideways to keep the cursor in view. Typing inserts or overwrites after
// the toolkit's mode.
class TextField final : public Field {
 public:
  friend std::unique_ptr<TextField> CreateTextField(Toolkit& toolkit, int column, int row,
                                                    int width, int maximum);

 private:
  TextField(Toolkit& toolkit, int column, int row, int width, int maximum);

  std::optional<char> Fit(int position, char c) const override;
  bool Overwrites() const override;
  CellView CellAt(int cell) const override;
  int CursorCell() const override { return cursor() - scroll_; }
  void FollowCursor() override;

  int scroll_ = 0;  // the first position shown
};

std::unique_ptr<TextField> CreateTextField(Toolkit& toolkit, int column, int row, int width,
                                           int maximum);

}  // namespace omni
