#pragma once

#include <array>
#include <optional>
#include <string>

#include "frontends/terminal/classic_colour.h"
#include "frontends/terminal/cursor_control.h"
#include "frontends/terminal/output_profile.h"
#include "frontends/terminal/row_scroll.h"
#include "frontends/terminal/terminal_colour.h"
#include "frontends/terminal/terminal_size.h"
#include "platform/composed_frame.h"

namespace omni {

// Turns composed frames into what a terminal needs to show them: the 80x25 screen centred in the
// terminal, code page 437 glyphs as Unicode (0 and 255 as blanks), colours at the terminal's
// depth, blinking characters with SGR blink, and the display's cursor as the terminal's cursor.
// Only what changed since the last frame is written, in one synchronized update; an unchanged frame
// gives nothing. A terminal of 24 rows shows the screen without the row that shows least (never
// the cursor's row or the status row at the bottom, see RowToHide). A terminal smaller than 80x24
// gets a message saying so instead, until it is large enough again.
//
// In the classic profile (an ANSI-BBS terminal) the glyphs are code page 437 bytes, the colours
// SGR 1, 5, 30-37 and 40-47: the attribute's bit 7 is SGR 5, shown as bright backgrounds with iCE
// colours (CSI ?33h) in a frame where nothing blinks and the terminal has them, and as blink
// otherwise, as the VGA shows it in its two modes. No synchronized update or cursor shape is sent,
// and the terminal's autowrap is off (the screen's last cell is written without scrolling it).
class FrameRenderer {
 public:
  FrameRenderer(ColourDepth depth, CursorControl cursor_control, TerminalSize size);

  // The terminal has a new size, or has lost what it showed (after a suspend): the next frame is
  // drawn whole.
  void Redraw(TerminalSize size);

  // The bytes that bring the terminal from what it shows to `frame`; empty when nothing changes.
  std::string Render(const ComposedFrame& frame);

  // Whether the terminal is smaller than the screen (and shows the message instead).
  bool TooSmall() const;

  // Draws at the colour depth from the next frame on, whole (the modern profile; the terminal has
  // told its depth).
  void UseColourDepth(ColourDepth depth);
  // Draws in the classic profile from the next frame on, whole; `ice_colours`: the terminal has
  // iCE colours.
  void UseClassicProfile(bool ice_colours);
  OutputProfile profile() const { return profile_; }

  // The screen row a terminal of 24 rows does without in the last frame; -1 when none is.
  int HiddenRow() const { return hidden_row_; }

 private:
  // A cell as the terminal shows it: glyph, colours at the terminal's depth, blink. Frames are
  // compared in these, so a change the terminal cannot show is no change: a colour it cannot
  // tell apart, the foreground and blink of a blank (0, 32 and 255 are all written as 32), the
  // background of a full block that does not blink, the glyph of a cell whose two colours are
  // one. Every cell of one colour is a blank on that background, its foreground kAnyColour.
  struct Look {
    uint8_t glyph = 0;
    bool blink = false;
    TerminalColour foreground, background;
    friend bool operator==(const Look&, const Look&) = default;
  };
  static constexpr TerminalColour kAnyColour{ColourDepth::kTrueColour, 0xFFFF'FFFF};
  static constexpr Look Solid(TerminalColour colour) { return {' ', false, kAnyColour, colour}; }
  using Looks = std::array<Look, kScreenColumns * kScreenRows>;
  // The terminal's current colours and blink, as far as known.
  struct Pen {
    std::optional<TerminalColour> foreground, background;
    std::optional<bool> blink;
  };
  // After SGR 0: the terminal's own colours, which are not known here, and no blink.
  static constexpr Pen kPenAfterReset{std::nullopt, std::nullopt, false};

  Look ConvertCell(const FrameCell& cell);
  void ConvertFrame(const ComposedFrame& frame);
  // The terminal row that shows screen row `row`.
  int ViewRow(int row) const { return hidden_row_ >= 0 && row > hidden_row_ ? row - 1 : row; }
  void ResetPen();
  void AppendGlyph(std::string& out, uint8_t glyph) const;
  void AppendClassicPen(std::string& out, const Look& look);
  void AppendIceColours(std::string& out, const ComposedFrame& frame);
  bool RowLooksTheSame(int row, int shown_row) const;
  void AppendRowScroll(std::string& out);
  void AppendChangedCells(std::string& out);
  void AppendCell(std::string& out, const Look& look);
  void AppendBackground(std::string& out, const Look& look);
  void AppendMoveTo(std::string& out, int column, int row);
  void AppendCursor(std::string& out, const ComposedFrame& frame);
  void AppendCursorVisibility(std::string& out, bool visible);

  ColourConverter colours_;
  CursorControl cursor_control_;
  OutputProfile profile_ = OutputProfile::kModern;
  bool ice_colours_ = false;
  TerminalSize size_;
  int rows_ = kScreenRows;  // the screen's rows the terminal shows: 25, or 24
  int hidden_row_ = -1;
  int left_ = 0, top_ = 0;      // where the screen's top-left cell sits, 0-based
  Looks looks_{};               // the frame being rendered
  std::optional<Looks> shown_;  // nothing: the terminal shows none of it
  struct Cursor {
    CursorShape shape = CursorShape::kHidden;
    int column = 0, row = 0;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };
  std::optional<Cursor> shown_cursor_;
  std::array<bool, kScreenRows> row_blank_{};  // rows a scroll has brought in, still to be drawn
  bool message_shown_ = false;
  // The terminal's state as the bytes written so far have left it; unknown after a redraw.
  Pen pen_;
  ClassicPen classic_pen_;
  std::optional<bool> ice_on_;
  std::optional<bool> cursor_visible_;
  std::optional<CursorShape> cursor_shape_;
  int write_column_ = -1, write_row_ = -1;  // where the cursor stands (screen cells; -1 unknown)
};

}  // namespace omni
