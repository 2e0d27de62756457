/*
 * Checks FrameRenderer's exact output: a first frame drawn whole inside a synchronized update,
 * nothing for an unchanged frame, minimal moves and SGR parts for changed cells, and centring
 * after a resize. It also covers blank glyphs, cursor shape, position and visibility under both
 * cursor controls, the too-small message, and what each colour depth writes or skips. BlankFrame
 * gives grey-on-black spaces, so each test changes only what it checks.
 */
#include "platform/terminal/frame_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace omni {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr Rgb kGrey{170, 170, 170};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 170};

ComposedFrame BlankFrame() {
  ComposedFrame frame;
  for (FrameCell& cell : frame.cells) cell = {' ', kGrey, kBlack, false};
  return frame;
}

FrameCell& CellAt(ComposedFrame& frame, int column, int row) {
  return frame.cells[row * kScreenColumns + column];
}

TEST(FrameRenderer, FirstFrameIsDrawnWholeInOneSynchronizedUpdate) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  ComposedFrame frame = BlankFrame();
  CellAt(frame, 0, 0).glyph = 0xC9;    // ╔
  CellAt(frame, 79, 24).glyph = 0x01;  // ☺
  const std::string out = renderer.Render(frame);
  EXPECT_THAT(out, StartsWith("\x1b[?2026h"));
  EXPECT_THAT(out, EndsWith("\x1b[?2026l"));
  EXPECT_THAT(out, HasSubstr("\x1b[2J"));
  // The first cell states all three attribute parts, blink off as 25 and both colours in
  // true-colour form, after a move to one-based 1;1.
  EXPECT_THAT(out, HasSubstr("\x1b[1;1H\x1b[25;38;2;170;170;170;48;2;0;0;0m╔"));
  EXPECT_THAT(out, HasSubstr("☺"));
  EXPECT_THAT(out, HasSubstr("\x1b[?25l"));  // the cursor is hidden in this frame
}

TEST(FrameRenderer, UnchangedFrameWritesNothing) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  const ComposedFrame frame = BlankFrame();
  renderer.Render(frame);
  EXPECT_EQ(renderer.Render(frame), "");
}

TEST(FrameRenderer, OneChangedCellWritesLittle) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  ComposedFrame frame = BlankFrame();
  renderer.Render(frame);
  CellAt(frame, 40, 12) = {'A', kGrey, kBlue, false};
  const std::string out = renderer.Render(frame);
  // Cell (40, 12) is at one-based 13;41. Only the background differs from the attributes left by
  // the first frame, and the cursor, already hidden, needs no sequence.
  EXPECT_EQ(out, "\x1b[?2026h\x1b[13;41H\x1b[48;2;0;0;170mA\x1b[?2026l");
}

TEST(FrameRenderer, ResizeRedrawsEverythingCentred) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  const ComposedFrame frame = BlankFrame();
  renderer.Render(frame);
  renderer.Redraw({100, 30});
  const std::string out = renderer.Render(frame);
  EXPECT_THAT(out, HasSubstr("\x1b[2J"));
  EXPECT_THAT(out, HasSubstr("\x1b[3;11H"));   // the top-left cell, 10 columns and 2 rows in
  EXPECT_THAT(out, HasSubstr("\x1b[27;11H"));  // the bottom row
  // The 25 rows start at row 3 and end at 27, so nothing reaches row 28.
  EXPECT_THAT(out, Not(HasSubstr("\x1b[28;")));
  EXPECT_EQ(renderer.Render(frame), "");
}

TEST(FrameRenderer, GlyphsZeroAndFFAreBlanks) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  ComposedFrame frame = BlankFrame();
  renderer.Render(frame);
  CellAt(frame, 0, 0).glyph = 0x00;
  CellAt(frame, 1, 0).glyph = 0xFF;
  CellAt(frame, 2, 0).glyph = 0xB0;
  // The three cells are adjacent with unchanged attributes, so one move is followed by two spaces
  // and the shade.
  EXPECT_THAT(renderer.Render(frame), HasSubstr("\x1b[1;1H  ░"));
}

TEST(FrameRenderer, BlinkingCharacters) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  ComposedFrame frame = BlankFrame();
  renderer.Render(frame);
  CellAt(frame, 0, 0) = {'X', kGrey, kBlack, true};
  CellAt(frame, 1, 0) = {'Y', kGrey, kBlack, false};
  // Blink is the only attribute that changes, so each SGR carries just 5 or 25.
  EXPECT_THAT(renderer.Render(frame), HasSubstr("\x1b[5mX\x1b[25mY"));
}

TEST(FrameRenderer, CursorFollowsTheDisplaysCursor) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  ComposedFrame frame = BlankFrame();
  frame.cursor_shape = CursorShape::kUnderline;
  frame.cursor_column = 4;
  frame.cursor_row = 2;
  // The shape, a move to one-based 3;5 for column 4 and row 2, then showing the cursor close the
  // update.
  EXPECT_THAT(renderer.Render(frame), EndsWith("\x1b[3 q\x1b[3;5H\x1b[?25h\x1b[?2026l"));
  frame.cursor_column = 5;  // moved only: no cell is written, the cursor stays visible
  EXPECT_EQ(renderer.Render(frame), "\x1b[?2026h\x1b[3;6H\x1b[?2026l");
  frame.cursor_shape = CursorShape::kBlock;
  // The write position already matches the cursor, so only the shape sequence is sent.
  EXPECT_EQ(renderer.Render(frame), "\x1b[?2026h\x1b[1 q\x1b[?2026l");
  frame.cursor_shape = CursorShape::kHidden;
  EXPECT_EQ(renderer.Render(frame), "\x1b[?2026h\x1b[?25l\x1b[?2026l");
}

TEST(FrameRenderer, LinuxConsoleCursorShapes) {
  FrameRenderer renderer(ColourDepth::k16, CursorControl::kLinuxConsole, {80, 25});
  ComposedFrame frame = BlankFrame();
  frame.cursor_shape = CursorShape::kUnderline;
  const std::string first = renderer.Render(frame);
  EXPECT_THAT(first, HasSubstr("\x1b[?2c"));
  EXPECT_THAT(first, Not(HasSubstr(" q")));  // the console would print the q of a DECSCUSR
  frame.cursor_shape = CursorShape::kHalfBlock;
  // Position and visibility are unchanged, so only the console's own shape sequence is written.
  EXPECT_EQ(renderer.Render(frame), "\x1b[?2026h\x1b[?4c\x1b[?2026l");
}

TEST(FrameRenderer, CursorIsHiddenWhileCellsAreWritten) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  ComposedFrame frame = BlankFrame();
  frame.cursor_shape = CursorShape::kUnderline;
  renderer.Render(frame);
  CellAt(frame, 10, 10).glyph = 'Z';
  // Writing Z leaves the write position after it, so the cursor is moved back to 1;1 and shown
  // again only after the cell.
  EXPECT_EQ(renderer.Render(frame),
            "\x1b[?2026h\x1b[?25l\x1b[11;11HZ\x1b[1;1H\x1b[?25h\x1b[?2026l");
}

TEST(FrameRenderer, TooSmallTerminalShowsTheSizesUntilLargeEnough) {
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {60, 20});
  const ComposedFrame frame = BlankFrame();
  const std::string message = renderer.Render(frame);
  EXPECT_TRUE(renderer.TooSmall());
  EXPECT_THAT(message, HasSubstr("80x25"));
  EXPECT_THAT(message, HasSubstr("60x20"));
  EXPECT_EQ(renderer.Render(frame), "");  // written once
  // Another size that is still too small shows the message again, with the new size.
  renderer.Redraw({80, 24});
  EXPECT_THAT(renderer.Render(frame), HasSubstr("80x24"));
  renderer.Redraw({80, 25});
  EXPECT_FALSE(renderer.TooSmall());
  EXPECT_THAT(renderer.Render(frame), HasSubstr("\x1b[25;1H "));  // the picture is back
}

TEST(FrameRenderer, ColourDepthDecidesTheSgrForm) {
  ComposedFrame frame = BlankFrame();
  CellAt(frame, 0, 0) = {'a', Rgb{255, 255, 85}, Rgb{170, 0, 0}, false};
  FrameRenderer colours256(ColourDepth::k256, CursorControl::kDecscusr, {80, 25});
  // The same colours take the indexed 38;5 and 48;5 form at 256 colours and plain codes at 16,
  // each after the blink part.
  EXPECT_THAT(colours256.Render(frame), HasSubstr("\x1b[25;38;5;227;48;5;124ma"));
  FrameRenderer colours16(ColourDepth::k16, CursorControl::kDecscusr, {80, 25});
  EXPECT_THAT(colours16.Render(frame), HasSubstr("\x1b[25;93;41ma"));
}

TEST(FrameRenderer, ColourChangesTheTerminalCannotShowWriteNothing) {
  ComposedFrame frame = BlankFrame();
  FrameRenderer colours16(ColourDepth::k16, CursorControl::kDecscusr, {80, 25});
  FrameRenderer true_colour(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  colours16.Render(frame);
  true_colour.Render(frame);
  for (FrameCell& cell : frame.cells) cell.foreground = {180, 175, 160};  // still ANSI white
  // At 16 colours the new foreground maps to the same terminal colour, so LooksTheSame skips every
  // cell; true colour must write them.
  EXPECT_EQ(colours16.Render(frame), "");
  EXPECT_NE(true_colour.Render(frame), "");
  for (FrameCell& cell : frame.cells) cell.foreground = {255, 255, 255};
  // A foreground that maps to another colour is written, with only the foreground part in the SGR.
  EXPECT_THAT(colours16.Render(frame), HasSubstr("\x1b[97m"));
}

}  // namespace
}  // namespace omni
