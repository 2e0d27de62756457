#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/cursor_control.h"
#include "frontends/terminal/terminal_colour.h"
#include "frontends/terminal/terminal_size.h"
#include "platform/composed_frame.h"

struct VTerm;

namespace omni::testing {

// One cell as the terminal shows it. A colour is as the terminal was told it, read at the
// terminal's depth: 24-bit RGB, or a colour index (an index below 16 at 16 colours); nothing for
// the terminal's default colour.
struct ShownCell {
  char32_t glyph = U' ';  // a cell nothing was written to is a blank
  int width = 1;          // columns the glyph takes
  std::optional<TerminalColour> foreground, background;
  bool blink = false;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// The terminal's cursor. `shape` is the DECSCUSR shape (1 block, 2 underline, 3 bar).
struct ShownCursor {
  bool visible = true;
  int column = 0, row = 0;  // 0-based terminal cell
  int shape = 0;
  bool blink = false;
};

// A terminal emulator (libvterm, the engine of a widely used editor's terminal) of a given size,
// colour depth and cursor control, fed the bytes a program writes and read back cell by cell. It
// judges the frame renderer: what the terminal ends up showing is compared with the composed
// frame, whatever bytes brought it there.
//
// As an ANSI-BBS terminal (`classic`) it reads code page 437 bytes, and SGR 1 with 30-37 as the
// bright colours; it has no iCE colours, so a bright background shows as the dark one blinking.
class VtermScreen {
 public:
  VtermScreen(TerminalSize size, ColourDepth depth,
              CursorControl cursor_control = CursorControl::kDecscusr, bool classic = false);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void Feed(std::string_view bytes);
  // The window changes size, keeping what fits of what it showed.
  void Resize(TerminalSize size);

  TerminalSize size() const { return size_; }
  ShownCell Cell(int column, int row) const;  // 0-based terminal cell
  std::u32string RowText(int row) const;      // the row's glyphs, blanks included
  ShownCursor Cursor() const;
  // Cells written or erased since the last call, and how many of them while the cursor showed.
  struct CellWrites {
    int all = 0, under_visible_cursor = 0;
  };
  CellWrites TakeCellWrites();
  // What the terminal has sent back (answers to queries), which would arrive as typed input.
  const std::string& answers() const { return answers_; }

  // How what the terminal shows differs from `frame` as a renderer must leave it: the 80x25
  // screen centred (the odd column or row of spare room on the right and bottom), each cell's
  // glyph as code page 437 shows it (0 and 255 as blanks), its colours at the terminal's depth,
  // its blink, as far as they show (a blank shows its background alone, and so does a cell of one
  // colour: its two colours alike, or a full block that does not blink); the margins blank in the
  // default colours; the cursor hidden or at its cell with its shape. Empty when the terminal
  // shows the frame; otherwise the first few differences. A terminal of 24 rows shows the screen
  // without its row `hidden_row`.
  std::string Differences(const ComposedFrame& frame, int hidden_row = -1) const {
    return Compare(frame, true, hidden_row);
  }
  // The same for the cells alone, wherever the cursor is.
  std::string CellDifferences(const ComposedFrame& frame, int hidden_row = -1) const {
    return Compare(frame, false, hidden_row);
  }

 private:
  std::string Compare(const ComposedFrame& frame, bool with_cursor, int hidden_row) const;
  ShownCell Wanted(const FrameCell& cell) const;

  struct Callbacks;  // libvterm's, which keep the cursor's state

  VTerm* vterm_;
  TerminalSize size_;
  ColourDepth depth_;
  CursorControl cursor_control_;
  bool classic_;
  int escape_state_ = 0;  // classic: where the bytes fed so far left an escape sequence
  bool cursor_visible_ = true;
  bool cursor_blink_ = false;
  int cursor_shape_ = 0;
  CellWrites cell_writes_;
  std::string answers_;
};

}  // namespace omni::testing
