#include "frontends/terminal/frame_renderer.h"

#include <algorithm>

#include "base/cp437.h"
#include "frontends/terminal/hidden_row.h"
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
// iCE colours: the blink bit selects bright backgrounds (CTerm's private mode 33).
constexpr std::string_view kIceColoursOn = "\x1b[?33h";
constexpr std::string_view kIceColoursOff = "\x1b[?33l";
constexpr uint8_t kBright = 8;
constexpr std::string_view kAutowrapOff = "\x1b[?7l";

}  // namespace

FrameRenderer::FrameRenderer(ColourDepth depth, CursorControl cursor_control, TerminalSize size)
    : colours_(depth), cursor_control_(cursor_control) {
  Redraw(size);
}

void FrameRenderer::UseColourDepth(ColourDepth depth) {
  if (profile_ != OutputProfile::kModern) return;
  colours_ = ColourConverter(depth);
  Redraw(size_);
}

void FrameRenderer::UseClassicProfile(bool ice_colours) {
  profile_ = OutputProfile::kClassic;
  ice_colours_ = ice_colours;
  colours_ = ColourConverter(ColourDepth::k16);
  Redraw(size_);
}

void FrameRenderer::Redraw(TerminalSize size) {
  size_ = size;
  rows_ = std::min(size.rows, kScreenRows);
  left_ = std::max(0, (size.columns - kScreenColumns) / 2);
  top_ = std::max(0, (size.rows - rows_) / 2);
  hidden_row_ = -1;
  shown_.reset();
  shown_cursor_.reset();
  row_blank_.fill(false);
  message_shown_ = false;
  pen_ = {};
  cursor_visible_.reset();
  cursor_shape_.reset();
  classic_pen_ = {};
  ice_on_.reset();
  write_column_ = write_row_ = -1;
}

bool FrameRenderer::TooSmall() const {
  return size_.columns < kScreenColumns || size_.rows < kScreenRows - 1;
}

void FrameRenderer::ResetPen() {
  pen_ = kPenAfterReset;
  classic_pen_ = kClassicPenAfterReset;
}

std::string FrameRenderer::Render(const ComposedFrame& frame) {
  std::string out;
  // A classic terminal has no synchronized update: what it is sent shows as it comes.
  const bool synchronized = profile_ == OutputProfile::kModern;
  if (TooSmall()) {
    if (message_shown_) return out;
    message_shown_ = true;
    if (synchronized) out.append(kBeginUpdate);
    out.append(kClearScreen);
    AppendCursorVisibility(out, false);
    out += TooSmallMessage(size_);
    if (synchronized) out.append(kEndUpdate);
    return out;
  }
  ConvertFrame(frame);
  std::string cells;
  if (!shown_) {
    cells.append(kClearScreen);
    // An ANSI-BBS terminal wraps, and at the bottom scrolls, as soon as a row's last cell is
    // written: without autowrap the screen's last cell stays where it is written.
    if (profile_ == OutputProfile::kClassic) cells.append(kAutowrapOff);
    ResetPen();
  }
  AppendIceColours(cells, frame);
  if (shown_) AppendRowScroll(cells);
  AppendChangedCells(cells);
  shown_ = looks_;
  const Cursor cursor{frame.cursor_shape, frame.cursor_column, ViewRow(frame.cursor_row)};
  const bool cursor_changed = shown_cursor_ != cursor;
  shown_cursor_ = cursor;
  if (cells.empty() && !cursor_changed) return out;

  if (synchronized) out.append(kBeginUpdate);
  // Hidden while cells are written: where the terminal does not hold the update back, a visible
  // cursor would be seen running over them.
  if (!cells.empty()) AppendCursorVisibility(out, false);
  out += cells;
  AppendCursor(out, frame);
  if (synchronized) out.append(kEndUpdate);
  return out;
}

FrameRenderer::Look FrameRenderer::ConvertCell(const FrameCell& cell) {
  const TerminalColour foreground = colours_(cell.foreground);
  const TerminalColour background = colours_(cell.background);
  const bool blank = cell.glyph == 0x00 || cell.glyph == ' ' || cell.glyph == 0xFF;
  if (profile_ == OutputProfile::kModern) {
    if (blank || foreground == background) return Solid(background);
    if (cell.glyph == kFullBlock && !cell.blink) return Solid(foreground);
    return {cell.glyph, cell.blink, foreground, background};
  }
  // Classic: a bright background takes the blink bit; a full block of a bright colour is written
  // as the block, on a background it hides, without it.
  const auto solid = [](TerminalColour colour) {
    return Look{
        ' ', colour.value >= kBright, kAnyColour, {ColourDepth::k16, colour.value % kBright}};
  };
  if (blank || foreground == background) return solid(background);
  if (cell.glyph == kFullBlock && !cell.blink) {
    if (foreground.value < kBright) return solid(foreground);
    return {kFullBlock, false, foreground, {ColourDepth::k16, background.value % kBright}};
  }
  const ClassicAttribute attribute = ToClassicAttribute(
      static_cast<uint8_t>(foreground.value), static_cast<uint8_t>(background.value), cell.blink);
  return {cell.glyph,
          attribute.blink_bit,
          {ColourDepth::k16, attribute.foreground},
          {ColourDepth::k16, attribute.background}};
}

void FrameRenderer::ConvertFrame(const ComposedFrame& frame) {
  std::array<int, kScreenRows> content{};  // cells with a glyph on them, by row
  for (size_t i = 0; i < frame.cells.size(); ++i) {
    looks_[i] = ConvertCell(frame.cells[i]);
    if (looks_[i].foreground != kAnyColour) ++content[i / kScreenColumns];
  }
  if (rows_ == kScreenRows) return;
  const int cursor_row = frame.cursor_shape == CursorShape::kHidden ? -1 : frame.cursor_row;
  hidden_row_ = RowToHide(content, cursor_row, hidden_row_);
  std::copy(looks_.begin() + (hidden_row_ + 1) * kScreenColumns, looks_.end(),
            looks_.begin() + hidden_row_ * kScreenColumns);
}

// In a classic frame where nothing blinks, the blink bit shows bright backgrounds where the
// terminal has iCE colours; where something blinks it blinks, as the VGA shows it.
void FrameRenderer::AppendIceColours(std::string& out, const ComposedFrame& frame) {
  if (profile_ != OutputProfile::kClassic || !ice_colours_) return;
  const bool bright_backgrounds = std::none_of(frame.cells.begin(), frame.cells.end(),
                                               [](const FrameCell& cell) { return cell.blink; });
  if (ice_on_ == bright_backgrounds) return;
  out.append(bright_backgrounds ? kIceColoursOn : kIceColoursOff);
  ice_on_ = bright_backgrounds;
}

bool FrameRenderer::RowLooksTheSame(int row, int shown_row) const {
  const auto begin = looks_.begin() + row * kScreenColumns;
  return std::equal(begin, begin + kScreenColumns, shown_->begin() + shown_row * kScreenColumns);
}

// Rows that the frame shows shifted up or down as a block (a page slide) move with the
// terminal's scroll region instead of being redrawn; only the rows that come in are drawn.
void FrameRenderer::AppendRowScroll(std::string& out) {
  const auto scroll = BestRowScroll(rows_, kLeastRowsSaved, [&](int row, int shown_row) {
    return RowLooksTheSame(row, shown_row);
  });
  if (!scroll) return;
  // The rows scrolled in take the current background colour on most terminals: reset it, so the
  // margins of a centred screen stay as they are.
  out.append(kResetAttributes);
  ResetPen();
  out +=
      "\x1b[" + std::to_string(top_ + scroll->top + 1) + ';' + std::to_string(top_ + rows_) + 'r';
  out += "\x1b[" + std::to_string(scroll->distance) + (scroll->up ? 'S' : 'T');
  out.append(kWholeScrollRegion);  // also homes the cursor
  write_column_ = write_row_ = -1;

  Looks& shown = *shown_;
  auto row_cells = [&shown](int row) { return shown.begin() + row * kScreenColumns; };
  const int moved = rows_ - scroll->top - scroll->distance;
  if (scroll->up) {
    std::copy(row_cells(scroll->top + scroll->distance), row_cells(rows_), row_cells(scroll->top));
    for (int row = scroll->top; row < scroll->top + moved; ++row) {
      row_blank_[row] = row_blank_[row + scroll->distance];
    }
    for (int row = scroll->top + moved; row < rows_; ++row) row_blank_[row] = true;
  } else {
    std::copy_backward(row_cells(scroll->top), row_cells(scroll->top + moved), row_cells(rows_));
    for (int row = rows_ - 1; row >= scroll->top + scroll->distance; --row) {
      row_blank_[row] = row_blank_[row - scroll->distance];
    }
    for (int row = scroll->top; row < scroll->top + scroll->distance; ++row) row_blank_[row] = true;
  }
}

void FrameRenderer::AppendChangedCells(std::string& out) {
  for (int row = 0; row < rows_; ++row) {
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
        AppendBackground(out, looks[column]);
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
    const bool block_shows_it =
        profile_ == OutputProfile::kModern
            ? pen_.background != look.background && pen_.foreground == look.background &&
                  pen_.blink == false
            : !look.blink && classic_pen_.background != look.background.value &&
                  classic_pen_.foreground == look.background.value &&
                  classic_pen_.bright == false && classic_pen_.blink_bit == false;
    if (block_shows_it) {
      AppendGlyph(out, kFullBlock);
      return;
    }
    AppendBackground(out, look);
    out += ' ';
    return;
  }
  if (profile_ == OutputProfile::kClassic) {
    out += ClassicSgr(classic_pen_, {static_cast<uint8_t>(look.foreground.value),
                                     static_cast<uint8_t>(look.background.value), look.blink});
    AppendGlyph(out, look.glyph);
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
  AppendGlyph(out, look.glyph);
}

void FrameRenderer::AppendGlyph(std::string& out, uint8_t glyph) const {
  if (profile_ == OutputProfile::kClassic) {
    out += ClassicGlyphByte(glyph);
  } else {
    AppendUtf8(out, Cp437ToTerminalGlyph(glyph));
  }
}

// The background (and in the classic profile the blink bit) of a cell of one colour, keeping the
// foreground where it can.
void FrameRenderer::AppendBackground(std::string& out, const Look& look) {
  if (profile_ == OutputProfile::kClassic) {
    const auto foreground = static_cast<uint8_t>(classic_pen_.foreground.value_or(7) +
                                                 (classic_pen_.bright == true ? kBright : 0));
    out += ClassicSgr(classic_pen_,
                      {foreground, static_cast<uint8_t>(look.background.value), look.blink});
    return;
  }
  if (pen_.background == look.background) return;
  out += "\x1b[";
  AppendSgrColour(out, look.background, true);
  out += 'm';
  pen_.background = look.background;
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
  // A classic terminal's cursor keeps the shape its user chose.
  if (profile_ == OutputProfile::kModern && cursor_shape_ != frame.cursor_shape) {
    out.append(CursorShapeSequence(frame.cursor_shape, cursor_control_));
    cursor_shape_ = frame.cursor_shape;
  }
  const int row = ViewRow(frame.cursor_row);
  if (write_column_ != frame.cursor_column || write_row_ != row) {
    AppendMoveTo(out, frame.cursor_column, row);
  }
  AppendCursorVisibility(out, true);
}

}  // namespace omni
