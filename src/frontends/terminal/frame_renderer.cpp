#include "frontends/terminal/frame_renderer.h"

#include <algorithm>

#include "base/cp437.h"
#include "frontends/terminal/too_small_message.h"

namespace omni {
namespace {

constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kResetAttributes = "\x1b[0m";
constexpr std::string_view kWholeScrollRegion = "\x1b[r";
// A scroll must spare at least this many row redraws to be worth its own bytes.
constexpr int kLeastRowsSaved = 2;
constexpr uint8_t kFullBlock = 0xDB;
// Erasing a run of blanks (ECH, and a cursor move after it) is shorter than writing the blanks
// from this many on; erasing to the end of the line (EL) from this many.
constexpr int kShortestErasure = 10;
constexpr int kShortestErasureToTheEdge = 4;

}  // namespace

FrameRenderer::FrameRenderer(ColourDepth depth, CursorControl cursor_control, TerminalSize size)
    : colours_(depth), cursor_control_(cursor_control) {
  Redraw(size);
}

void FrameRenderer::Redraw(TerminalSize size) {
  size_ = size;
  left_ = std::max(0, (size.columns - kScreenColumns) / 2);
  top_ = std::max(0, (size.rows - kScreenRows) / 2);
  shown_.reset();
  shown_cursor_.reset();
  row_blank_.fill(false);
  message_shown_ = false;
  pen_ = {};
  cursor_visible_.reset();
  cursor_shape_.reset();
  write_column_ = write_row_ = -1;
}

bool FrameRenderer::TooSmall() const {
  return size_.columns < kScreenColumns || size_.rows < kScreenRows;
}

std::string FrameRenderer::Render(const ComposedFrame& frame) {
  std::string out;
  if (TooSmall()) {
    if (message_shown_) return out;
    message_shown_ = true;
    out.append(kBeginUpdate).append(kClearScreen);
    AppendCursorVisibility(out, false);
    out += TooSmallMessage(size_);
    out.append(kEndUpdate);
    return out;
  }
  ConvertFrame(frame);
  std::string cells;
  if (!shown_) {
    cells.append(kClearScreen);
    pen_ = kPenAfterReset;
  }
  if (shown_) AppendRowScroll(cells);
  AppendChangedCells(cells);
  shown_ = looks_;
  const Cursor cursor{frame.cursor_shape, frame.cursor_column, frame.cursor_row};
  const bool cursor_changed = shown_cursor_ != cursor;
  shown_cursor_ = cursor;
  if (cells.empty() && !cursor_changed) return out;

  out.append(kBeginUpdate);
  // Hidden while cells are written: where the terminal does not hold the update back, a visible
  // cursor would be seen running over them.
  if (!cells.empty()) AppendCursorVisibility(out, false);
  out += cells;
  AppendCursor(out, frame);
  out.append(kEndUpdate);
  return out;
}

void FrameRenderer::ConvertFrame(const ComposedFrame& frame) {
  for (size_t i = 0; i < frame.cells.size(); ++i) {
    const FrameCell& cell = frame.cells[i];
    const TerminalColour foreground = colours_(cell.foreground);
    const TerminalColour background = colours_(cell.background);
    if (cell.glyph == 0x00 || cell.glyph == ' ' || cell.glyph == 0xFF || foreground == background) {
      looks_[i] = Solid(background);
    } else if (cell.glyph == kFullBlock && !cell.blink) {
      looks_[i] = Solid(foreground);
    } else {
      looks_[i] = {cell.glyph, cell.blink, foreground, background};
    }
  }
}

bool FrameRenderer::RowLooksTheSame(int row, int shown_row) const {
  const auto begin = looks_.begin() + row * kScreenColumns;
  return std::equal(begin, begin + kScreenColumns, shown_->begin() + shown_row * kScreenColumns);
}

// Rows that the frame shows shifted up or down as a block (a page slide) move with the
// terminal's scroll region instead of being redrawn; only the rows that come in are drawn.
void FrameRenderer::AppendRowScroll(std::string& out) {
  const auto scroll = BestRowScroll(kScreenRows, kLeastRowsSaved, [&](int row, int shown_row) {
    return RowLooksTheSame(row, shown_row);
  });
  if (!scroll) return;
  // The rows scrolled in take the current background colour on most terminals: reset it, so the
  // margins of a centred screen stay as they are.
  out.append(kResetAttributes);
  pen_ = kPenAfterReset;
  out += "\x1b[" + std::to_string(top_ + scroll->top + 1) + ';' +
         std::to_string(top_ + kScreenRows) + 'r';
  out += "\x1b[" + std::to_string(scroll->distance) + (scroll->up ? 'S' : 'T');
  out.append(kWholeScrollRegion);  // also homes the cursor
  write_column_ = write_row_ = -1;

  Looks& shown = *shown_;
  auto row_cells = [&shown](int row) { return shown.begin() + row * kScreenColumns; };
  const int moved = kScreenRows - scroll->top - scroll->distance;
  if (scroll->up) {
    std::copy(row_cells(scroll->top + scroll->distance), row_cells(kScreenRows),
              row_cells(scroll->top));
    for (int row = scroll->top; row < scroll->top + moved; ++row) {
      row_blank_[row] = row_blank_[row + scroll->distance];
    }
    for (int row = scroll->top + moved; row < kScreenRows; ++row) row_blank_[row] = true;
  } else {
    std::copy_backward(row_cells(scroll->top), row_cells(scroll->top + moved),
                       row_cells(kScreenRows));
    for (int row = kScreenRows - 1; row >= scroll->top + scroll->distance; --row) {
      row_blank_[row] = row_blank_[row - scroll->distance];
    }
    for (int row = scroll->top; row < scroll->top + scroll->distance; ++row) row_blank_[row] = true;
  }
}

void FrameRenderer::AppendChangedCells(std::string& out) {
  for (int row = 0; row < kScreenRows; ++row) {
    const Look* looks = &looks_[row * kScreenColumns];
    const Look* shown = shown_ ? &(*shown_)[row * kScreenColumns] : nullptr;
    for (int column = 0; column < kScreenColumns;) {
      if (shown != nullptr && !row_blank_[row] && shown[column] == looks[column]) {
        ++column;
        continue;
      }
      if (column != write_column_ || row != write_row_) AppendMoveTo(out, column, row);
      // A run of cells of one colour is erased with that background where that is shorter.
      int run = 1;
      if (looks[column].foreground == kAnyColour) {
        while (column + run < kScreenColumns && looks[column + run] == looks[column]) ++run;
      }
      const bool to_the_edge =
          column + run == kScreenColumns && left_ + kScreenColumns == size_.columns;
      if (run >= (to_the_edge ? kShortestErasureToTheEdge : kShortestErasure)) {
        AppendBackground(out, looks[column].background);
        out += to_the_edge ? "\x1b[K" : "\x1b[" + std::to_string(run) + 'X';
        write_column_ = column;  // erasing leaves the cursor where it is
        column += run;
      } else {
        AppendCell(out, looks[column]);
        write_column_ = ++column;
      }
      write_row_ = row;
    }
    row_blank_[row] = false;
  }
}

// The shorter of a cursor position (CUP, its defaults left out) and, along the row, a cursor
// forward (CUF).
void FrameRenderer::AppendMoveTo(std::string& out, int column, int row) {
  std::string move = "\x1b[";
  if (top_ + row > 0 || left_ + column > 0) move += std::to_string(top_ + row + 1);
  if (left_ + column > 0) move += ';' + std::to_string(left_ + column + 1);
  move += 'H';
  if (row == write_row_ && column > write_column_ && write_column_ >= 0) {
    const int distance = column - write_column_;
    std::string forward = "\x1b[" + (distance > 1 ? std::to_string(distance) : "") + 'C';
    if (forward.size() < move.size()) move = std::move(forward);
  }
  out += move;
  write_column_ = column;
  write_row_ = row;
}

// Sets only what the cell shows and the terminal does not have yet. A cell of one colour is a
// blank on that background or, where the terminal's foreground already has the colour, a full
// block.
void FrameRenderer::AppendCell(std::string& out, const Look& look) {
  if (look.foreground == kAnyColour) {
    if (pen_.background != look.background && pen_.foreground == look.background &&
        pen_.blink == false) {
      AppendUtf8(out, Cp437ToTerminalGlyph(kFullBlock));
      return;
    }
    AppendBackground(out, look.background);
    out += ' ';
    return;
  }
  std::string parameters;
  if (pen_.blink != look.blink) parameters += look.blink ? "5;" : "25;";
  if (pen_.foreground != look.foreground) {
    AppendSgrColour(parameters, look.foreground, false);
    parameters += ';';
  }
  if (pen_.background != look.background) {
    AppendSgrColour(parameters, look.background, true);
    parameters += ';';
  }
  pen_ = {look.foreground, look.background, look.blink};
  if (!parameters.empty()) {
    parameters.back() = 'm';
    out.append("\x1b[").append(parameters);
  }
  AppendUtf8(out, Cp437ToTerminalGlyph(look.glyph));
}

void FrameRenderer::AppendBackground(std::string& out, TerminalColour colour) {
  if (pen_.background == colour) return;
  out += "\x1b[";
  AppendSgrColour(out, colour, true);
  out += 'm';
  pen_.background = colour;
}

void FrameRenderer::AppendCursorVisibility(std::string& out, bool visible) {
  if (cursor_visible_ == visible) return;
  out.append(visible ? kShowCursor : kHideCursor);
  cursor_visible_ = visible;
}

void FrameRenderer::AppendCursor(std::string& out, const ComposedFrame& frame) {
  if (frame.cursor_shape == CursorShape::kHidden) {
    AppendCursorVisibility(out, false);
    return;
  }
  if (cursor_shape_ != frame.cursor_shape) {
    out.append(CursorShapeSequence(frame.cursor_shape, cursor_control_));
    cursor_shape_ = frame.cursor_shape;
  }
  if (write_column_ != frame.cursor_column || write_row_ != frame.cursor_row) {
    AppendMoveTo(out, frame.cursor_column, frame.cursor_row);
  }
  AppendCursorVisibility(out, true);
}

}  // namespace omni
