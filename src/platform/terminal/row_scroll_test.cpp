#include "platform/terminal/row_scroll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/frame_renderer.h"

namespace omni {
namespace {

// A terminal as far as the renderer drives it: cursor moves, scroll regions, scrolling, text.
// Attributes, modes and cursor shapes are read and ignored.
class TerminalModel {
 public:
  TerminalModel(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(rows, std::u32string(columns, U' ')) {}

  void Apply(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b') {
        i = ApplyEscape(bytes, i + 1);
        continue;
      }
      char32_t code_point = static_cast<unsigned char>(bytes[i]);
      int length = 1;
      if (code_point >= 0xF0) {
        code_point &= 0x07, length = 4;
      } else if (code_point >= 0xE0) {
        code_point &= 0x0F, length = 3;
      } else if (code_point >= 0xC0) {
        code_point &= 0x1F, length = 2;
      }
      for (int k = 1; k < length; ++k) code_point = code_point << 6 | (bytes[i + k] & 0x3F);
      i += length;
      if (column_ < columns_) cells_[row_][column_++] = code_point;
    }
  }

  std::u32string Row(int row) const { return cells_[row]; }

 private:
  std::size_t ApplyEscape(const std::string& bytes, std::size_t i) {
    EXPECT_EQ(bytes[i], '[');
    std::size_t end = i + 1;
    while (!(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
    const std::string parameters = bytes.substr(i + 1, end - i - 1);
    std::vector<int> numbers;
    if (parameters.empty() || parameters[0] != '?') {
      std::size_t at = 0;
      while (at <= parameters.size()) {
        const std::size_t next = std::min(parameters.find(';', at), parameters.size());
        numbers.push_back(next > at ? std::stoi(parameters.substr(at, next - at)) : 0);
        at = next + 1;
      }
    }
    auto number = [&](std::size_t k, int fallback) {
      return k < numbers.size() && numbers[k] != 0 ? numbers[k] : fallback;
    };
    switch (bytes[end]) {
      case 'H':
        row_ = number(0, 1) - 1;
        column_ = number(1, 1) - 1;
        break;
      case 'J':
        for (auto& row : cells_) row.assign(columns_, U' ');
        break;
      case 'r':
        region_top_ = number(0, 1) - 1;
        region_bottom_ = number(1, rows_) - 1;
        row_ = column_ = 0;
        break;
      case 'S':
      case 'T':
        for (int k = 0; k < number(0, 1); ++k) Scroll(bytes[end] == 'S');
        break;
      default:
        break;
    }
    return end + 1;
  }

  void Scroll(bool up) {
    if (up) {
      cells_.erase(cells_.begin() + region_top_);
      cells_.insert(cells_.begin() + region_bottom_, std::u32string(columns_, U' '));
    } else {
      cells_.erase(cells_.begin() + region_bottom_);
      cells_.insert(cells_.begin() + region_top_, std::u32string(columns_, U' '));
    }
  }

  int columns_, rows_;
  std::vector<std::u32string> cells_;
  int row_ = 0, column_ = 0;
  int region_top_ = 0, region_bottom_ = 0;
};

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

std::u32string Glyphs(const ComposedFrame& frame, int row, int left, int width) {
  std::u32string text(left, U' ');
  for (int column = 0; column < kScreenColumns; ++column) {
    text += Cp437ToUnicode(frame.at(column, row).glyph);
  }
  return text + std::u32string(width - left - kScreenColumns, U' ');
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

// Both slides, in a terminal larger than the screen: every frame the terminal shows matches the
// frame given, and a whole slide writes no more than three full redraws.
TEST(FrameRendererScrolling, PageSlidesMoveRowsWithTheScrollRegion) {
  const ComposedFrame old_screen = NumberedScreen('o', {0, 0, 0});
  const ComposedFrame new_screen = NumberedScreen('n', {0, 0, 170});
  constexpr int kWidth = 90, kHeight = 30;
  // Rows of the new screen in view during a slide in, one entry per frame, and during a slide out.
  const std::vector<int> slide_in = {25, 23, 22, 20, 18, 16, 15, 14, 12, 11, 10, 9, 8,
                                     7,  6,  5,  4,  3,  3,  2,  1,  1,  1,  0,  0};
  for (const bool in : {true, false}) {
    SCOPED_TRACE(in ? "slide in" : "slide out");
    FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {kWidth, kHeight});
    TerminalModel terminal(kWidth, kHeight);
    const std::string first = renderer.Render(old_screen);
    const std::size_t full_redraw = first.size();
    terminal.Apply(first);
    std::size_t bytes = 0;
    for (std::size_t step = 0; step < slide_in.size(); ++step) {
      // Sliding in, the new screen rises from below; sliding out, the old one sinks.
      const ComposedFrame frame =
          in ? SlideFrame(old_screen, new_screen, slide_in[step])
             : SlideFrame(new_screen, old_screen, 25 - slide_in[slide_in.size() - 1 - step]);
      const std::string out = renderer.Render(frame);
      bytes += out.size();
      terminal.Apply(out);
      for (int row = 0; row < kScreenRows; ++row) {
        ASSERT_EQ(terminal.Row(row + 2), Glyphs(frame, row, 5, kWidth)) << "step " << step;
      }
      EXPECT_EQ(terminal.Row(0), std::u32string(kWidth, U' '));  // the margin stays blank
    }
    EXPECT_LE(bytes, 3 * full_redraw);
  }
}

}  // namespace
}  // namespace omni
