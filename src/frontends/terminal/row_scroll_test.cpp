#include "frontends/terminal/row_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/frame_renderer.h"
#include "testing/terminal/vterm_screen.h"

namespace omni {
namespace {

// A screen whose every row is told apart by its text and colour.
ComposedFrame NumberedScreen(char letter, Rgb background) {
  ComposedFrame frame;
  for (int row = 0; row < kScreenRows; ++row) {
    const std::string text = std::string(1, letter) + std::to_string(row) + " the row text";
    for (int column = 0; column < kScreenColumns; ++column) {
      const char c = column < static_cast<int>(text.size()) ? text[column] : '.';
      frame.cells[row * kScreenColumns + column] = {
          static_cast<uint8_t>(c), {170, 170, 170}, background, false};
    }
  }
  return frame;
}

// The frame a split-screen slide shows with `top_rows` rows of `still` above the split and the
// moving screen's first rows below it.
ComposedFrame SlideFrame(const ComposedFrame& still, const ComposedFrame& moving, int top_rows) {
  ComposedFrame frame = still;
  for (int row = top_rows; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      frame.cells[row * kScreenColumns + column] = moving.at(column, row - top_rows);
    }
  }
  return frame;
}

TEST(BestRowScroll, FindsTheBlockThatMoved) {
  // Rows 10-24 show rows 13-24 of before, moved up by 3, and 3 new rows at the bottom.
  const auto same = [](int row, int shown_row) {
    return row < 10 ? row == shown_row : shown_row == row + 3;
  };
  EXPECT_EQ(BestRowScroll(25, 2, same), (RowScroll{10, 3, true}));
  const auto down = [](int row, int shown_row) {
    return row < 5 ? row == shown_row : row >= 7 && shown_row == row - 2;  // rows 5, 6 are new
  };
  EXPECT_EQ(BestRowScroll(25, 2, down), (RowScroll{5, 2, false}));
  EXPECT_EQ(BestRowScroll(25, 2, [](int row, int shown_row) { return row == shown_row; }),
            std::nullopt);
}

// Both slides at each colour depth, in a terminal larger than the screen: the terminal shows every
// frame as given, and a whole slide writes no more than three full redraws.
TEST(FrameRendererScrolling, PageSlidesMoveRowsWithTheScrollRegion) {
  const ComposedFrame old_screen = NumberedScreen('o', {0, 0, 0});
  const ComposedFrame new_screen = NumberedScreen('n', {0, 0, 170});
  constexpr TerminalSize kSize{90, 30};
  // Rows of the new screen in view during a slide in, one entry per frame, and during a slide out.
  const std::vector<int> slide_in = {25, 23, 22, 20, 18, 16, 15, 14, 12, 11, 10, 9, 8,
                                     7,  6,  5,  4,  3,  3,  2,  1,  1,  1,  0,  0};
  for (const ColourDepth depth : {ColourDepth::kTrueColour, ColourDepth::k256, ColourDepth::k16}) {
    for (const bool in : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << (in ? "slide in" : "slide out") << ", depth " << static_cast<int>(depth));
      FrameRenderer renderer(depth, CursorControl::kDecscusr, kSize);
      testing::VtermScreen terminal(kSize, depth);
      const std::string first = renderer.Render(old_screen);
      const std::size_t full_redraw = first.size();
      terminal.Feed(first);
      std::size_t bytes = 0;
      for (std::size_t step = 0; step < slide_in.size(); ++step) {
        // Sliding in, the new screen rises from below; sliding out, the old one sinks.
        const ComposedFrame frame =
            in ? SlideFrame(old_screen, new_screen, slide_in[step])
               : SlideFrame(new_screen, old_screen, 25 - slide_in[slide_in.size() - 1 - step]);
        const std::string out = renderer.Render(frame);
        bytes += out.size();
        terminal.Feed(out);
        ASSERT_EQ(terminal.Differences(frame), "") << "step " << step;
      }
      EXPECT_LE(bytes, 3 * full_redraw);
    }
  }
}

}  // namespace
}  // namespace omni
