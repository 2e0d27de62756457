#pragma once

#include <functional>
#include <optional>

namespace omni {

// A move of whole screen rows that a terminal's scroll region can make instead of redrawing
// them: the rows from `top` to the bottom of the screen move up (or down) by `distance`, and the
// rows that come into the region are drawn afresh.
struct RowScroll {
  int top = 0;
  int distance = 0;
  bool up = true;
  friend bool operator==(const RowScroll&, const RowScroll&) = default;
};

// The scroll that leaves the fewest rows to redraw between what the terminal shows and the next
// frame, when it saves at least `least_saving` rows; `same(new_row, shown_row)` tells whether a
// row of the next frame looks like a row the terminal shows. This is how the page slides move:
// the part below the split rises or sinks as a whole.
std::optional<RowScroll> BestRowScroll(int rows, int least_saving,
                                       const std::function<bool(int, int)>& same);

}  // namespace omni
