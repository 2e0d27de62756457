/*
 * Picks the least-filled row above the status row, skipping the cursor's row, and keeps the
 * previous pick when it ties.
 */
#include "frontends/terminal/hidden_row.h"

namespace omni {

int RowToHide(const std::array<int, kScreenRows>& content, int cursor_row, int previous) {
  constexpr int kStatusRow = kScreenRows - 1;
  const auto hideable = [&](int row) { return row >= 0 && row < kStatusRow && row != cursor_row; };
  int best = -1;
  for (int row = 0; row < kStatusRow; ++row) {
    // Using <= lets a later, lower row win a tie.
    if (hideable(row) && (best < 0 || content[row] <= content[best])) best = row;
  }
  if (hideable(previous) && content[previous] == content[best]) return previous;
  return best;
}

}  // namespace omni
