#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/fixed_text.h"
#include "toolkit/form_item.h"

namespace omni {

// A word-wrapping multi-line editor over an array of text lines, which it edits in place: after
// every change the lines hold what the area shows. Words wrap forward as the applicant types and
// flow back when text is deleted; Enter breaks a line, Backspace at the start of a line and
// Delete at its end join two. The area has as many lines as rows; typing that would push text
// out of the last row is refused and nothing is lost. How the lines keep wrapped and ended lines
// apart is described in text_flow.h.
//
// Keys: the arrows, Home and End (of the line on screen), Enter, Backspace, Delete, Insert.
class TextArea final : public FormItem {
 public:
  friend std::unique_ptr<TextArea> CreateTextArea(Toolkit& toolkit, int column, int row, int width,
                                                  int height, std::string_view title);

  // The area edits these lines; `line_length` is how many characters a line may take.
  template <std::size_t N, std::size_t Extent>
  void AssignTextLines(std::span<FixedText<N>, Extent> lines, int line_length) {
    BindLines(
        static_cast<int>(lines.size()), std::min(line_length, static_cast<int>(N)),
        [lines](int i) { return lines[i].view(); },
        [lines](int i, std::string_view text) { lines[i] = text; });
  }
  // Re-flows the lines to the area's width.
  void RewrapText();
  // Shown in the cells no text takes, as a field shows it in its empty positions.
  void SetPadCharacter(char pad) { pad_ = pad; }
  // Whether the line in row `row` (0-based) ends where the applicant ended it (or where the text
  // ends), rather than wrapping on into the next row.
  bool LineEnded(int row) const {
    return row >= static_cast<int>(lines_.size()) || lines_[row].ends_paragraph;
  }

  bool CanFocus() const override { return Rows() > 0; }
  void Draw(Look look) const override;
  void Enter() override;
  void Leave() override;
  KeyResult HandleKey(KeyInput key) override;
  CursorPlace Cursor() const override;

 private:
  // The text as paragraphs, with the cursor as a paragraph and an offset into it.
  struct Text {
    std::vector<std::string> paragraphs;
    int paragraph = 0;
    int offset = 0;
  };
  // One line on screen: a piece of a paragraph.
  struct Line {
    int paragraph = 0, start = 0, length = 0;
    bool ends_paragraph = false;
    // The last column the cursor may take: after the text, or on a wrapped line's final blank.
    int LastColumn() const { return ends_paragraph ? length : length - 1; }
  };

  TextArea(Toolkit& toolkit, int column, int row, int width, int height, std::string_view title);

  void BindLines(int count, int line_length, std::function<std::string_view(int)> read_line,
                 std::function<void(int, std::string_view)> write_line);
  int Rows() const;
  int WrapWidth() const;
  std::vector<Line> Layout(const Text& text) const;
  int LineCount(const Text& text) const;
  bool FitRows(Text& text) const;
  void Load();
  void Show(Text text);
  KeyResult Commit(Text edited);
  void Normalise();
  int CursorLine() const;
  void MoveToColumn(int line, int column);
  KeyResult TypeCharacter(char c);
  KeyResult BreakLine();
  KeyResult DeleteBack();
  KeyResult DeleteForward();

  Toolkit& toolkit_;
  int column_, row_, width_, height_;
  std::string title_;
  char pad_ = ' ';
  int line_count_ = 0, line_length_ = 0;
  std::function<std::string_view(int)> read_line_;
  std::function<void(int, std::string_view)> write_line_;
  Text text_;
  std::vector<Line> lines_;  // the layout of text_
};

std::unique_ptr<TextArea> CreateTextArea(Toolkit& toolkit, int column, int row, int width,
                                         int height, std::string_view title);

}  // namespace omni
