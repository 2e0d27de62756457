/*
 * Turns composed text-mode frames into terminal output that rewrites only the cells whose look
 * changed since the last frame rendered, centred in the terminal. Render compares against the kept
 * frame and tracks the terminal's attributes, write position, cursor shape and visibility, so each
 * sequence is emitted only when it differs. Non-empty results are wrapped in a begin/end update
 * pair. Redraw forgets that state after a resize, so the next Render clears and draws everything.
 * A terminal too small for the screen gets a one-time message instead.
 */
#include "platform/terminal/frame_renderer.h"

#include "platform/cp437.h"
#include "platform/terminal/too_small_message.h"

namespace omni {
namespace {

constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

char32_t GlyphOf(uint8_t byte) {
  // Glyphs 0 and 0xFF are drawn as spaces rather than through the code page 437 table.
  return (byte == 0 || byte == 0xFF) ? U' ' : Cp437ToUnicode(byte);
}

}  // namespace

FrameRenderer::FrameRenderer(ColourDepth depth, CursorControl cursor_control, TerminalSize size)
    : depth_(depth), cursor_control_(cursor_control) {
  Redraw(size);
}

void FrameRenderer::Redraw(TerminalSize size) {
  size_ = size;
  // Centres the screen: a 100x30 terminal gives left 10 and top 2; a smaller one clamps to 0
  // rather than going negative.
  left_ = std::max(0, (size.columns - kScreenColumns) / 2);
  top_ = std::max(0, (size.rows - kScreenRows) / 2);
  shown_.reset();
  message_shown_ = false;
  attributes_.reset();
  cursor_visible_.reset();
  cursor_shape_.reset();
  // -1 marks the write position as unknown, so the first cell written always starts with a move.
  write_column_ = write_row_ = -1;
}

bool FrameRenderer::TooSmall() const {
  return size_.columns < kScreenColumns || size_.rows < kScreenRows;
}

std::string FrameRenderer::Render(const ComposedFrame& frame) {
  std::string out;
  if (TooSmall()) {
    // The message stays until a Redraw resets this flag.
    if (message_shown_) return out;
    message_shown_ = true;
    out.append(kBeginUpdate).append(kClearScreen);
    AppendCursorVisibility(out, false);
    out += TooSmallMessage(size_);
    out.append(kEndUpdate);
    return out;
  }
  std::string cells;
  // With no frame kept, the screen is cleared and every cell counts as changed, so the whole frame
  // is written.
  if (!shown_) cells.append(kClearScreen);
  AppendChangedCells(cells, frame);
  const bool cursor_changed = !shown_ || shown_->cursor_shape != frame.cursor_shape ||
                              shown_->cursor_column != frame.cursor_column ||
                              shown_->cursor_row != frame.cursor_row;
  // Stored before the early return, so even an unchanged frame, which yields an empty string,
  // becomes the next comparison base.
  shown_ = frame;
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

FrameRenderer::Attributes FrameRenderer::AttributesOf(const FrameCell& cell) const {
  return {ToTerminalColour(cell.foreground, depth_), ToTerminalColour(cell.background, depth_),
          cell.blink};
}

bool FrameRenderer::LooksTheSame(const FrameCell& a, const FrameCell& b) const {
  if (a == b) return true;
  // With fewer colours, a change of the DAC (a fade) often leaves the nearest colour as it was.
  return depth_ != ColourDepth::kTrueColour && a.glyph == b.glyph &&
         AttributesOf(a) == AttributesOf(b);
}

void FrameRenderer::AppendChangedCells(std::string& out, const ComposedFrame& frame) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const FrameCell& cell = frame.at(column, row);
      if (shown_ && LooksTheSame(shown_->at(column, row), cell)) continue;
      // A cell right after the last one written needs no move, since the terminal has already
      // advanced there.
      if (column != write_column_ || row != write_row_) AppendMoveTo(out, column, row);
      AppendCell(out, cell);
      // The terminal moves one column past each glyph; past the last column, the next row's first
      // cell fails the check above and gets a move.
      write_column_ = column + 1;
      write_row_ = row;
    }
  }
}

void FrameRenderer::AppendMoveTo(std::string& out, int column, int row) {
  out += "\x1b[" + std::to_string(top_ + row + 1) + ';' + std::to_string(left_ + column + 1) + 'H';
  write_column_ = column;
  write_row_ = row;
}

void FrameRenderer::AppendCell(std::string& out, const FrameCell& cell) {
  const Attributes wanted = AttributesOf(cell);
  if (attributes_ != wanted) {
    out += "\x1b[";
    // Only parts that differ from the terminal's current attributes are sent; with none known, all
    // three are.
    if (!attributes_ || attributes_->blink != wanted.blink) out += wanted.blink ? "5;" : "25;";
    if (!attributes_ || attributes_->foreground != wanted.foreground) {
      AppendSgrColour(out, wanted.foreground, false);
      out += ';';
    }
    if (!attributes_ || attributes_->background != wanted.background) {
      AppendSgrColour(out, wanted.background, true);
      out += ';';
    }
    // Attributes differ, so at least one part was appended and the last character is a ';' that
    // becomes the closing m.
    out.back() = 'm';
    attributes_ = wanted;
  }
  AppendUtf8(out, GlyphOf(cell.glyph));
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
  // A move is needed only if cell writing ended somewhere other than the cursor's cell.
  if (write_column_ != frame.cursor_column || write_row_ != frame.cursor_row) {
    AppendMoveTo(out, frame.cursor_column, frame.cursor_row);
  }
  AppendCursorVisibility(out, true);
}

}  // namespace omni
