/*
 * Tests the frame renderer by feeding its bytes to a terminal emulator and comparing the
 * emulator's cells with the frame, at each colour depth, at several terminal sizes and in the
 * classic profile. Where the exact form of the bytes matters, the tests check the bytes
 * themselves. RenderedTerminal pairs a renderer with an emulator of the same size, so each Show
 * both renders and feeds. Tests then edit the same frame and show it again, so each Show checks
 * only the change against what the previous Show left on the emulator.
 */
#include "frontends/terminal/frame_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/cp437.h"
#include "testing/pc/pc_colours.h"
#include "testing/terminal/classic_bytes.h"
#include "testing/terminal/vterm_screen.h"

namespace omni {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::kPcColours;
using ::testing::Not;
using ::testing::StartsWith;
using testing::VtermScreen;

// The modern-profile depths that depth-dependent tests loop over; the classic profile is built
// separately through RenderedTerminal::Classic.
constexpr ColourDepth kDepths[] = {ColourDepth::kTrueColour, ColourDepth::k256, ColourDepth::k16};
constexpr Rgb kGrey{170, 170, 170};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 170};
// The synchronized update brackets that every modern-profile frame with changes starts and ends
// with.
constexpr std::string_view kBeginUpdate = "\x1b[?2026h";
constexpr std::string_view kEndUpdate = "\x1b[?2026l";

const char* Name(ColourDepth depth) {
  return depth == ColourDepth::kTrueColour ? "24-bit" : depth == ColourDepth::k256 ? "256" : "16";
}

// A renderer and the terminal it draws on, sized alike.
struct RenderedTerminal {
  // The emulator is given the same cursor control as the renderer, so it reads the renderer's
  // cursor bytes the same way; DECSCUSR unless a test asks for the Linux console.
  RenderedTerminal(ColourDepth depth, TerminalSize size,
                   CursorControl cursor_control = CursorControl::kDecscusr)
      : renderer(depth, cursor_control, size), terminal(size, depth, cursor_control) {}
  // An ANSI-BBS terminal, with or without iCE colours.
  struct Classic {
    bool ice_colours;
  };
  // Classic terminals run at 16 colours with the emulator's classic flag set.
  RenderedTerminal(Classic classic, TerminalSize size)
      : renderer(ColourDepth::k16, CursorControl::kDecscusr, size),
        terminal(size, ColourDepth::k16, CursorControl::kDecscusr, true) {
    // The switch comes before any Render, so the first frame is drawn whole in the classic
    // profile.
    renderer.UseClassicProfile(classic.ice_colours);
  }

  // Also returns the bytes, so a test can check their exact form or that they are empty.
  std::string Show(const ComposedFrame& frame) {
    std::string bytes = renderer.Render(frame);
    terminal.Feed(bytes);
    return bytes;
  }
  // Shows the frame and gives how the terminal differs from it (empty when it shows the frame).
  std::string ShowAndCompare(const ComposedFrame& frame) {
    Show(frame);
    // At 24 rows the comparison skips the screen row the renderer left out; HiddenRow is -1
    // otherwise.
    return terminal.Differences(frame, renderer.HiddenRow());
  }
  // Both sides must learn the size: the emulator takes it, and the renderer forgets what is shown
  // and draws the next frame whole.
  void Resize(TerminalSize size) {
    terminal.Resize(size);
    renderer.Redraw(size);
  }

  FrameRenderer renderer;
  VtermScreen terminal;
};

// Grey spaces on black: the base frame most tests start from, so that a later change touches few
// cells.
ComposedFrame BlankFrame() {
  ComposedFrame frame;
  for (FrameCell& cell : frame.cells) cell = {' ', kGrey, kBlack, false};
  return frame;
}

FrameCell& CellAt(ComposedFrame& frame, int column, int row) {
  return frame.cells[row * kScreenColumns + column];
}

// Every glyph, the PC's 16 colours in many pairs, colours between them (a fade), blinking cells
// and a cursor.
ComposedFrame TestCard() {
  ComposedFrame frame;
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    // The cell index times 7, wrapped to a byte, ramps the fade colours; for example, i = 1600
    // gives 11200 mod 256 = 192, so the foreground is {192, 63, 40}.
    const auto step = static_cast<uint8_t>(i * 7);
    // The glyph is the index's low byte, so 2000 cells cover every byte at least seven times; the
    // background advances once per 16 cells, so each run of 256 cells pairs every foreground with
    // every background; every fifth cell blinks.
    frame.cells[i] = {static_cast<uint8_t>(i), kPcColours[i % 16], kPcColours[i / 16 % 16],
                      i % 5 == 0};
    // Cell 1600 is the start of row 20 (20 x 80), so the last five rows get in-between colours.
    if (i >= 1600) frame.cells[i].foreground = {step, static_cast<uint8_t>(255 - step), 40};
  }
  frame.cursor_shape = CursorShape::kUnderline;
  frame.cursor_column = 5;
  frame.cursor_row = 3;
  return frame;
}

TEST(FrameRenderer, TheTerminalShowsTheFrameAndEachChangeAtEveryDepthAndSize) {
  for (const ColourDepth depth : kDepths) {
    // 80x25 has no margin; the other sizes centre the screen with even, one-cell and large
    // margins.
    for (const TerminalSize size : {TerminalSize{80, 25}, {100, 30}, {81, 26}, {132, 43}}) {
      SCOPED_TRACE(::testing::Message()
                   << Name(depth) << " colours, " << size.columns << 'x' << size.rows);
      RenderedTerminal drawn(depth, size);
      ComposedFrame frame = TestCard();
      const std::string first = drawn.Show(frame);
      EXPECT_THAT(first, StartsWith(kBeginUpdate));
      EXPECT_THAT(first, EndsWith(kEndUpdate));
      // No hidden row is passed, because at 25 rows or more nothing is hidden.
      ASSERT_EQ(drawn.terminal.Differences(frame), "");

      // A blinking full block, whose background shows, unlike a steady block's.
      CellAt(frame, 0, 0) = {0xDB, kBlue, kGrey, true};
      CellAt(frame, 79, 24) = {'z', kBlack, kBlue, false};
      ASSERT_EQ(drawn.ShowAndCompare(frame), "");
      for (int column = 0; column < kScreenColumns; ++column) CellAt(frame, column, 12).blink ^= 1;
      ASSERT_EQ(drawn.ShowAndCompare(frame), "");
      // Halving every blue component gives colours that the 16- and 256-colour terminals may map
      // to the colour they already show, so the depths can write different amounts.
      for (FrameCell& cell : frame.cells) cell.background.b /= 2;  // a step of a fade
      ASSERT_EQ(drawn.ShowAndCompare(frame), "");
      frame.cursor_shape = CursorShape::kBlock;
      frame.cursor_column = 79;
      frame.cursor_row = 24;
      ASSERT_EQ(drawn.ShowAndCompare(frame), "");
      EXPECT_EQ(drawn.terminal.answers(), "");
    }
  }
}

TEST(FrameRenderer, UnchangedFrameWritesNothing) {
  for (const ColourDepth depth : kDepths) {
    FrameRenderer renderer(depth, CursorControl::kDecscusr, {80, 25});
    const ComposedFrame frame = TestCard();
    renderer.Render(frame);
    // The second Render finds every Look and the cursor as already shown, so it writes not even
    // the update brackets.
    EXPECT_EQ(renderer.Render(frame), "") << Name(depth);
  }
}

TEST(FrameRenderer, AChangedCellIsTheOnlyCellWritten) {
  RenderedTerminal drawn(ColourDepth::kTrueColour, {80, 25});
  ComposedFrame frame = BlankFrame();
  drawn.Show(frame);
  // Clears the emulator's count, so that only the second frame's writes are counted.
  drawn.terminal.TakeCellWrites();
  CellAt(frame, 40, 12) = {'A', kGrey, kBlue, false};
  const std::string out = drawn.Show(frame);
  EXPECT_EQ(drawn.terminal.Differences(frame), "");
  EXPECT_EQ(drawn.terminal.TakeCellWrites().all, 1);
  EXPECT_THAT(out, StartsWith(kBeginUpdate));
  EXPECT_THAT(out, EndsWith(kEndUpdate));
}

TEST(FrameRenderer, ResizeRedrawsEverythingCentredInTheNewSize) {
  RenderedTerminal drawn(ColourDepth::k256, {80, 25});
  ComposedFrame frame = TestCard();
  drawn.Show(frame);
  for (const TerminalSize size : {TerminalSize{100, 30}, {81, 26}, {80, 25}, {120, 50}}) {
    drawn.Resize(size);
    EXPECT_EQ(drawn.ShowAndCompare(frame), "") << size.columns << 'x' << size.rows;
    EXPECT_EQ(drawn.renderer.Render(frame), "");
  }
  // The screen's top-left cell, 20 columns and 12 rows into a 120x50 terminal.
  EXPECT_EQ(drawn.terminal.Cell(20, 12).glyph, U' ');
  // Screen cell (1,0) holds glyph 1, drawn as ☺; the blank glyph 0 before it places the screen at
  // (120 - 80) / 2 = 20 columns and (50 - 25) / 2 = 12 rows, rounded down.
  EXPECT_EQ(drawn.terminal.Cell(21, 12).glyph, U'☺');
}

TEST(FrameRenderer, GlyphsAreCodePage437AndZeroAndFFAreBlanks) {
  const std::pair<uint8_t, char32_t> glyphs[] = {
      {0x00, U' '}, {0xFF, U' '}, {0x01, U'☺'}, {0x7F, U'⌂'}, {0xB0, U'░'},
      {0xC9, U'╔'}, {0xDB, U'█'}, {0xE1, U'ß'}, {'A', U'A'},  {0x1A, U'→'},
  };
  RenderedTerminal drawn(ColourDepth::kTrueColour, {80, 25});
  ComposedFrame frame;
  for (FrameCell& cell : frame.cells) cell = {'.', kGrey, kBlack, false};
  for (int i = 0; i < static_cast<int>(std::size(glyphs)); ++i) {
    CellAt(frame, i, 0).glyph = glyphs[i].first;
  }
  drawn.Show(frame);
  for (int i = 0; i < static_cast<int>(std::size(glyphs)); ++i) {
    EXPECT_EQ(drawn.terminal.Cell(i, 0).glyph, glyphs[i].second) << "byte " << +glyphs[i].first;
    // Every glyph must take exactly one terminal column, or the rest of the row would shift.
    EXPECT_EQ(drawn.terminal.Cell(i, 0).width, 1) << "byte " << +glyphs[i].first;
  }
}

TEST(FrameRenderer, ColoursTakeTheTerminalsFormAtEachDepthAndBlinkShows) {
  struct Case {
    ColourDepth depth;
    TerminalColour foreground, background;
  };
  const Case cases[] = {
      {ColourDepth::kTrueColour,
       {ColourDepth::kTrueColour, 0xFFFF55},
       {ColourDepth::kTrueColour, 0xAA0000}},
      {ColourDepth::k256, {ColourDepth::k256, 227}, {ColourDepth::k256, 124}},
      {ColourDepth::k16, {ColourDepth::k16, 11}, {ColourDepth::k16, 1}},  // bright yellow, red
  };
  for (const Case& c : cases) {
    RenderedTerminal drawn(c.depth, {80, 25});
    ComposedFrame frame = BlankFrame();
    CellAt(frame, 0, 0) = {'a', Rgb{255, 255, 85}, Rgb{170, 0, 0}, true};
    // A steady neighbour checks that the blink is turned off again for the next cell.
    CellAt(frame, 1, 0).glyph = 'b';
    drawn.Show(frame);
    const testing::ShownCell shown = drawn.terminal.Cell(0, 0);
    EXPECT_EQ(shown.foreground, c.foreground) << Name(c.depth);
    EXPECT_EQ(shown.background, c.background) << Name(c.depth);
    EXPECT_TRUE(shown.blink) << Name(c.depth);
    EXPECT_FALSE(drawn.terminal.Cell(1, 0).blink) << Name(c.depth);
  }
}

TEST(FrameRenderer, ColourChangesTheTerminalCannotShowWriteNothing) {
  RenderedTerminal colours16(ColourDepth::k16, {80, 25});
  RenderedTerminal true_colour(ColourDepth::kTrueColour, {80, 25});
  ComposedFrame frame = BlankFrame();
  for (FrameCell& cell : frame.cells) cell.glyph = 'x';
  colours16.Show(frame);
  true_colour.Show(frame);
  // At 16 colours this still maps to the colour the grey mapped to, so nothing is written; at true
  // colour it differs, so every cell is rewritten.
  for (FrameCell& cell : frame.cells) cell.foreground = {180, 175, 160};  // still ANSI white
  EXPECT_EQ(colours16.Show(frame), "");
  EXPECT_NE(true_colour.Show(frame), "");
  EXPECT_EQ(true_colour.terminal.Differences(frame), "");
  for (FrameCell& cell : frame.cells) cell.foreground = {255, 255, 255};
  EXPECT_EQ(colours16.ShowAndCompare(frame), "");
  EXPECT_EQ(colours16.terminal.Cell(0, 0).foreground, (TerminalColour{ColourDepth::k16, 15}));
}

TEST(FrameRenderer, WhatCannotShowIsNotWritten) {
  struct Case {
    const char* what;
    FrameCell before, after;
    bool shows;
  };
  const Case cases[] = {
      {"the foreground of a blank",
       {' ', kGrey, kBlack, false},
       {' ', kBlue, kBlack, false},
       false},
      {"the blink of a blank", {' ', kGrey, kBlack, false}, {' ', kGrey, kBlack, true}, false},
      {"a blank for another", {' ', kGrey, kBlack, false}, {0xFF, kBlue, kBlack, false}, false},
      {"a glyph in its background's colour",
       {' ', kGrey, kBlue, false},
       {'A', kBlue, kBlue, false},
       false},
      {"the background of a full block",
       {0xDB, kGrey, kBlack, false},
       {0xDB, kGrey, kBlue, false},
       false},
      {"the background of a blinking full block",
       {0xDB, kGrey, kBlack, true},
       {0xDB, kGrey, kBlue, true},
       true},
      {"the background of a blank", {' ', kGrey, kBlack, false}, {' ', kGrey, kBlue, false}, true},
  };
  for (const Case& c : cases) {
    RenderedTerminal drawn(ColourDepth::kTrueColour, {80, 25});
    ComposedFrame frame = BlankFrame();
    CellAt(frame, 5, 5) = c.before;
    drawn.Show(frame);
    CellAt(frame, 5, 5) = c.after;
    // The output must be empty in exactly the cases that cannot show, and the emulator then
    // confirms that the unwritten change really looks the same.
    EXPECT_EQ(drawn.Show(frame).empty(), !c.shows) << c.what;
    EXPECT_EQ(drawn.terminal.Differences(frame), "") << c.what;
  }
}

TEST(FrameRenderer, OnlyTheChangedColourIsSet) {
  RenderedTerminal drawn(ColourDepth::kTrueColour, {80, 25});
  ComposedFrame frame = BlankFrame();
  CellAt(frame, 40, 12).glyph = 'A';
  drawn.Show(frame);
  CellAt(frame, 40, 12).foreground = kBlue;
  // Cell (40,12) is addressed as 1-based row 13, column 41; the background pen is still black, so
  // only the foreground SGR is sent.
  EXPECT_EQ(drawn.Show(frame), "\x1b[?2026h\x1b[13;41H\x1b[38;2;0;0;170mA\x1b[?2026l");
  EXPECT_EQ(drawn.terminal.Differences(frame), "");
}

TEST(FrameRenderer, RunsOfOneColourAreErased) {
  ComposedFrame frame = BlankFrame();
  RenderedTerminal drawn(ColourDepth::kTrueColour, {80, 25});
  drawn.Show(frame);
  // Columns 10 to 79 of row 3 turn blue; the X at column 30 splits them into twenty blanks before
  // it and forty-nine after.
  for (int column = 10; column < 80; ++column) CellAt(frame, column, 3).background = kBlue;
  CellAt(frame, 30, 3).glyph = 'X';
  // Twenty blanks erased (ECH) with the cursor left at their start, the X, the rest of the row
  // erased to its end (EL), which is the terminal's edge.
  EXPECT_EQ(drawn.Show(frame),
            "\x1b[?2026h\x1b[4;11H\x1b[48;2;0;0;170m\x1b[20X\x1b[20C\x1b[38;2;170;170;170mX\x1b[K"
            "\x1b[?2026l");
  EXPECT_EQ(drawn.terminal.Differences(frame), "");
  // With a margin on the right, a row of the screen does not end at the terminal's edge: the
  // erasure stops at the screen's.
  RenderedTerminal centred(ColourDepth::kTrueColour, {100, 25});
  // At 100 columns the screen ends 10 columns short of the edge, so EL would also erase the
  // margin.
  EXPECT_THAT(centred.Show(frame), Not(HasSubstr("\x1b[K")));
  EXPECT_EQ(centred.terminal.Differences(frame), "");
}

TEST(FrameRenderer, CellsOfOneColourAreBlanksOrFullBlocks) {
  RenderedTerminal drawn(ColourDepth::kTrueColour, {80, 25});
  ComposedFrame frame = BlankFrame();
  drawn.Show(frame);
  CellAt(frame, 0, 1) = {'A', kBlue, kBlack, false};  // leaves blue as the terminal's foreground
  CellAt(frame, 1, 1) = {0xDB, kBlue, kGrey, false};  // a blue cell: the full block needs no SGR
  CellAt(frame, 2, 1) = {'B', kGrey, kGrey, false};   // a grey cell: a blank on grey
  // CSI 2H is row 2, column 1; the block reuses the blue pen that the A left, and the grey cell
  // sets only the background.
  EXPECT_EQ(drawn.Show(frame),
            "\x1b[?2026h\x1b[2H\x1b[38;2;0;0;170mA█\x1b[48;2;170;170;170m \x1b[?2026l");
  EXPECT_EQ(drawn.terminal.Differences(frame), "");
}

TEST(FrameRenderer, CursorFollowsTheDisplaysCursor) {
  RenderedTerminal drawn(ColourDepth::kTrueColour, {100, 27});  // 10 columns, 1 row in
  ComposedFrame frame = BlankFrame();
  frame.cursor_shape = CursorShape::kUnderline;
  frame.cursor_column = 4;
  frame.cursor_row = 2;
  drawn.Show(frame);
  const testing::ShownCursor cursor = drawn.terminal.Cursor();
  EXPECT_TRUE(cursor.visible);
  // Screen cell (4,2) plus the 10-column, 1-row margin gives terminal cell (14,3).
  EXPECT_EQ(cursor.column, 14);
  EXPECT_EQ(cursor.row, 3);
  EXPECT_EQ(drawn.terminal.Differences(frame), "");

  drawn.terminal.TakeCellWrites();
  frame.cursor_column = 5;  // moved only: no cell is written
  EXPECT_EQ(drawn.ShowAndCompare(frame), "");
  frame.cursor_shape = CursorShape::kBlock;
  EXPECT_EQ(drawn.ShowAndCompare(frame), "");
  frame.cursor_shape = CursorShape::kHidden;
  EXPECT_EQ(drawn.ShowAndCompare(frame), "");
  // Moving, reshaping and hiding the cursor write no cell.
  EXPECT_EQ(drawn.terminal.TakeCellWrites().all, 0);
}

TEST(FrameRenderer, CursorIsHiddenWhileCellsAreWritten) {
  RenderedTerminal drawn(ColourDepth::kTrueColour, {80, 25});
  ComposedFrame frame = BlankFrame();
  frame.cursor_shape = CursorShape::kUnderline;
  drawn.Show(frame);
  drawn.terminal.TakeCellWrites();
  CellAt(frame, 10, 10).glyph = 'Z';
  CellAt(frame, 70, 20).glyph = 'Y';
  drawn.Show(frame);
  const VtermScreen::CellWrites writes = drawn.terminal.TakeCellWrites();
  EXPECT_EQ(writes.all, 2);
  // No write happened while the emulator's cursor was visible, yet the cursor is visible again
  // afterwards.
  EXPECT_EQ(writes.under_visible_cursor, 0);
  EXPECT_EQ(drawn.terminal.Differences(frame), "");  // and shown again afterwards
}

// The Linux console takes its own cursor shapes, and would print the q of a DECSCUSR: the bytes
// are the point here, as libvterm does not know the console's shapes.
TEST(FrameRenderer, LinuxConsoleCursorShapes) {
  RenderedTerminal drawn(ColourDepth::k16, {80, 25}, CursorControl::kLinuxConsole);
  ComposedFrame frame = BlankFrame();
  frame.cursor_shape = CursorShape::kUnderline;
  const std::string first = drawn.Show(frame);
  // The console gets its own cursor sequences, CSI ?2c for the underline and ?4c for the half
  // block, instead of DECSCUSR.
  EXPECT_THAT(first, HasSubstr("\x1b[?2c"));
  EXPECT_THAT(first, Not(HasSubstr(" q")));
  EXPECT_EQ(drawn.terminal.Differences(frame), "");
  frame.cursor_shape = CursorShape::kHalfBlock;
  EXPECT_THAT(drawn.Show(frame), HasSubstr("\x1b[?4c"));
  EXPECT_EQ(drawn.terminal.Differences(frame), "");
}

TEST(FrameRenderer, TooSmallTerminalShowsTheSizesUntilLargeEnough) {
  // 60x20 is short of 80x24 in both directions.
  RenderedTerminal drawn(ColourDepth::kTrueColour, {60, 20});
  const ComposedFrame frame = TestCard();
  drawn.Show(frame);
  EXPECT_TRUE(drawn.renderer.TooSmall());
  EXPECT_NE(drawn.terminal.RowText(0).find(U"at least 80x24"), std::u32string::npos);
  EXPECT_NE(drawn.terminal.RowText(1).find(U"60x20"), std::u32string::npos);
  EXPECT_FALSE(drawn.terminal.Cursor().visible);
  EXPECT_EQ(drawn.Show(frame), "");  // written once
  // Still one column short, so the message is written again with the new size.
  drawn.Resize({79, 24});
  drawn.Show(frame);
  EXPECT_NE(drawn.terminal.RowText(0).find(U"this one is 79x24"), std::u32string::npos);
  drawn.Resize({80, 24});
  // 80x24 is the smallest size that shows the screen, with one row hidden.
  EXPECT_FALSE(drawn.renderer.TooSmall());
  EXPECT_EQ(drawn.ShowAndCompare(frame), "");  // the picture is back
}

// The test card with bright backgrounds where the VGA shows them, its blink bit off: no cell
// blinks.
ComposedFrame BrightBackgroundCard() {
  ComposedFrame frame = TestCard();
  for (FrameCell& cell : frame.cells) cell.blink = false;
  return frame;
}

TEST(FrameRenderer, ClassicProfileAtBothHeights) {
  for (const TerminalSize size :
       {TerminalSize{80, 25}, TerminalSize{80, 24}, TerminalSize{82, 27}}) {
    for (const bool ice : {false, true}) {
      const std::string what = std::to_string(size.rows) + " rows" + (ice ? ", iCE" : "");
      RenderedTerminal drawn(RenderedTerminal::Classic{ice}, size);
      const std::string card = drawn.Show(TestCard());
      EXPECT_EQ(drawn.terminal.Differences(TestCard(), drawn.renderer.HiddenRow()), "") << what;
      // ClassicByteProblems reports any bytes outside what the classic profile may send; an empty
      // result means none.
      EXPECT_EQ(testing::ClassicByteProblems(card), "") << what;
      // Autowrap is turned off, so writing the screen's last cell does not scroll the terminal.
      EXPECT_THAT(card, HasSubstr("\x1b[?7l")) << what;
      const std::string bright = drawn.Show(BrightBackgroundCard());
      EXPECT_EQ(drawn.terminal.Differences(BrightBackgroundCard(), drawn.renderer.HiddenRow()), "")
          << what;
      EXPECT_EQ(testing::ClassicByteProblems(bright), "") << what;
      // iCE colours only where the terminal has them, and only while nothing blinks.
      EXPECT_EQ(bright.find("\x1b[?33h") != std::string::npos, ice) << what;
      // Going back to a card with blinking cells must turn iCE colours off, so that bit 7 shows as
      // blink again.
      EXPECT_EQ(drawn.Show(TestCard()).find("\x1b[?33l") != std::string::npos, ice) << what;
    }
  }
}

// Only what changed is written in the classic profile too.
TEST(FrameRenderer, ClassicProfileWritesOnlyWhatChanged) {
  RenderedTerminal drawn(RenderedTerminal::Classic{true}, {80, 25});
  ComposedFrame frame = BlankFrame();
  drawn.Show(frame);
  CellAt(frame, 10, 5) = {'x', kPcColours[14], kPcColours[9], false};
  const std::string change = drawn.Show(frame);
  EXPECT_EQ(drawn.terminal.Differences(frame), "");
  // Cell (10,5) is addressed as 1-based row 6, column 11.
  EXPECT_THAT(change, HasSubstr("\x1b[6;11H"));
  // One move, a few SGR parameters and one glyph fit in under 40 bytes; a whole-screen redraw
  // would not.
  EXPECT_LT(change.size(), 40u) << change;
  EXPECT_EQ(drawn.Show(frame), "");
}

// A terminal of 24 rows shows every row but one: never the cursor's, never the bottom one.
TEST(FrameRenderer, TwentyFourRowsShowTheCursorsRowAndTheStatusRow) {
  for (const ColourDepth depth : kDepths) {
    RenderedTerminal drawn(depth, {80, 24});
    ComposedFrame frame = TestCard();
    for (int column = 0; column < kScreenColumns; ++column) {
      CellAt(frame, column, 20) = {' ', kGrey, kBlack, false};  // a blank row to spare
    }
    EXPECT_EQ(drawn.ShowAndCompare(frame), "") << Name(depth);
    // The spare blank row is the one that shows least, so it is the one hidden.
    EXPECT_EQ(drawn.renderer.HiddenRow(), 20);
    frame.cursor_row = 20;  // the cursor comes to it: another row goes
    EXPECT_EQ(drawn.ShowAndCompare(frame), "") << Name(depth);
    EXPECT_NE(drawn.renderer.HiddenRow(), 20);
    // The bottom row is the status row and is never hidden.
    EXPECT_NE(drawn.renderer.HiddenRow(), kScreenRows - 1);
  }
}

}  // namespace
}  // namespace omni
