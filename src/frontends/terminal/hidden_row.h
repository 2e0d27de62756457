#pragma once

#include <array>

#include "platform/composed_frame.h"

namespace omni {

// Which row of the 25 a terminal of 24 rows does without: the one that shows least (fewest cells
// with a glyph on them; a blank row shows nothing), never the cursor's row and never the bottom
// row, where the program keeps its status line (page counter, hints). Of rows that show as little,
// the one hidden before stays hidden, so the picture does not jump; otherwise the lowest on the
// screen, so the fewest rows move. `content` holds each row's count of cells with a glyph;
// `cursor_row` is -1 when the cursor is hidden, `previous` -1 when no row was hidden before.
int RowToHide(const std::array<int, kScreenRows>& content, int cursor_row, int previous);

}  // namespace omni
