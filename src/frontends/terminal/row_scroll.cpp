#include "frontends/terminal/row_scroll.h"

#include <vector>

namespace omni {

std::optional<RowScroll> BestRowScroll(int rows, int least_saving,
                                       const std::function<bool(int, int)>& same) {
  // Rows already right where they are, counted from the top: redrawn[r] = rows above r to redraw.
  std::vector<int> redrawn(rows + 1, 0);
  for (int r = 0; r < rows; ++r) redrawn[r + 1] = redrawn[r] + (same(r, r) ? 0 : 1);
  const int without = redrawn[rows];
  if (without <= least_saving) return std::nullopt;

  std::optional<RowScroll> best;
  int best_cost = without - least_saving + 1;
  for (int distance = 1; distance < rows; ++distance) {
    for (const bool up : {true, false}) {
      // moved_misses[k]: rows among the first k moved ones (counted from the bottom) that still
      // differ after the move. A region [top, rows) moves rows - top - distance rows.
      std::vector<int> moved_misses(rows - distance + 1, 0);
      for (int k = 0; k < rows - distance; ++k) {
        const int target = up ? rows - distance - 1 - k : rows - 1 - k;
        const int source = up ? target + distance : target - distance;
        moved_misses[k + 1] = moved_misses[k] + (same(target, source) ? 0 : 1);
      }
      for (int top = 0; top + distance < rows; ++top) {
        const int moved = rows - top - distance;
        const int cost = redrawn[top] + moved_misses[moved] + distance;
        if (cost < best_cost) {
          best_cost = cost;
          best = RowScroll{top, distance, up};
        }
      }
    }
  }
  return best;
}

}  // namespace omni
