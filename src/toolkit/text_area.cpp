/*
 * Edits text kept outside the area, read and written one row at a time through callbacks given to
 * BindLines, which must come before any drawing or editing. text_ holds paragraphs plus a cursor
 * (paragraph, offset), and lines_ is its layout wrapped to WrapWidth. Each edit changes a copy of
 * text_. Commit keeps the copy only if FitRows can fit it into the rows, then Show relays it and
 * writes every row back, so a refused edit leaves text and storage untouched.
 */
#include "toolkit/text_area.h"

#include "base/key_codes.h"
#include "toolkit/screen_cells.h"
#include "toolkit/text_flow.h"

namespace omni {
// The width is kept at 1 or more and the height at 0 or more.
TextArea::TextArea(Toolkit& toolkit, int column, int row, int width, int height,
                   std::string_view title)
    : toolkit_(toolkit),
      column_(column),
      row_(row),
      width_(std::max(width, 1)),
      height_(std::max(height, 0)),
      title_(title) {}

std::unique_ptr<TextArea> CreateTextArea(Toolkit& toolkit, int column, int row, int width,
                                         int height, std::string_view title) {
  return std::unique_ptr<TextArea>(new TextArea(toolkit, column, row, width, height, title));
}

// Load runs at once, so read_line_ is called for each row before BindLines returns.
void TextArea::BindLines(int count, int line_length, std::function<std::string_view(int)> read_line,
                         std::function<void(int, std::string_view)> write_line) {
  line_count_ = count;
  line_length_ = line_length;
  read_line_ = std::move(read_line);
  write_line_ = std::move(write_line);
  Load();
}

// Only as many rows as both the height and the bound line count allow.
int TextArea::Rows() const {
  return std::min(height_, line_count_);
}
// Lines wrap at the narrower of the area and the stored line length: width 40 with line length 30
// wraps at 30, and never below 1.
int TextArea::WrapWidth() const {
  return std::max(1, std::min(width_, line_length_));
}

// Each paragraph gives one Line per wrap start. The last Line runs to the paragraph's end, so it
// may hold trailing blanks.
std::vector<TextArea::Line> TextArea::Layout(const Text& text) const {
  std::vector<Line> lines;
  for (int paragraph = 0; paragraph < static_cast<int>(text.paragraphs.size()); ++paragraph) {
    const std::string& words = text.paragraphs[paragraph];
    const std::vector<int> starts = WrapParagraph(words, WrapWidth());
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const bool last = i + 1 == starts.size();
      const int end = last ? static_cast<int>(words.size()) : starts[i + 1];
      lines.push_back({paragraph, starts[i], end - starts[i], last});
    }
  }
  return lines;
}

int TextArea::LineCount(const Text& text) const {
  int count = 0;
  for (const std::string& paragraph : text.paragraphs) {
    count += static_cast<int>(WrapParagraph(paragraph, WrapWidth()).size());
  }
  return count;
}

// Each empty paragraph counts as one line, as the decrement assumes. On success the paragraphs are
// padded with empty ones until the line count equals Rows(): with 5 rows and 3 lines, two are
// added.
bool TextArea::FitRows(Text& text) const {
  // Text pushed below the last row may only be empty lines after the cursor's paragraph.
  int count = LineCount(text);
  while (count > Rows() && static_cast<int>(text.paragraphs.size()) > text.paragraph + 1 &&
         text.paragraphs.back().empty()) {
    text.paragraphs.pop_back();
    --count;
  }
  if (count > Rows()) return false;
  text.paragraphs.resize(text.paragraphs.size() + (Rows() - count));
  return true;
}

// Joins the stored rows into paragraphs. While the result still fails to fit, it drops the last
// wrapped line of the last paragraph, or the whole paragraph if it wraps to one line.
void TextArea::Load() {
  std::vector<std::string> lines;
  for (int i = 0; i < Rows(); ++i) lines.emplace_back(read_line_(i));
  Text text{JoinWrappedLines(lines)};
  // Lines longer than the area's width can make more lines than it has: keep those that fit.
  while (!FitRows(text)) {
    std::string& last = text.paragraphs.back();
    const std::vector<int> starts = WrapParagraph(last, WrapWidth());
    if (starts.size() == 1) {
      text.paragraphs.pop_back();
    } else {
      last.resize(starts.back());
    }
  }
  text_ = std::move(text);
  lines_ = Layout(text_);
}

// Writes back each of Rows() lines; FitRows has already made the layout at least that long.
void TextArea::Show(Text text) {
  text_ = std::move(text);
  lines_ = Layout(text_);
  for (int i = 0; i < Rows(); ++i) {
    const Line& line = lines_[i];
    write_line_(i,
                std::string_view(text_.paragraphs[line.paragraph]).substr(line.start, line.length));
  }
}

// A refusal leaves text_ as it was, since the edit was made on a copy.
KeyResult TextArea::Commit(Text edited) {
  if (!FitRows(edited)) return KeyResult::kRefused;
  Show(std::move(edited));
  return KeyResult::kDone;
}

// Strips trailing blanks from every paragraph and pulls the cursor back to the end of its
// shortened paragraph.
void TextArea::Normalise() {
  Text text = text_;
  for (std::string& paragraph : text.paragraphs) {
    while (!paragraph.empty() && paragraph.back() == ' ') paragraph.pop_back();
  }
  text.offset = std::min(text.offset, static_cast<int>(text.paragraphs[text.paragraph].size()));
  FitRows(text);  // fewer lines than before: always fits
  Show(std::move(text));
}

// Normalise reads the cursor's paragraph, so it runs only when there are rows.
void TextArea::RewrapText() {
  Load();
  if (Rows() > 0) Normalise();
}

// The title goes on the row above the area. On a refusal only the cursor's line takes the flash
// attribute.
void TextArea::Draw(Look look) const {
  const FieldColours& colours = toolkit_.CurrentFieldColours();
  for (int i = 0; i < static_cast<int>(title_.size()); ++i) {
    toolkit_.PutCell(column_ + i, row_ - 1, static_cast<uint8_t>(title_[i]), colours.normal);
  }
  // The text in the colour of typed characters; the empty cells keep the area's own colour with
  // or without focus, so the page looks as its image did (the cursor shows where typing goes).
  const int refused_line = look == Look::kRefused ? CursorLine() : -1;
  for (int row = 0; row < height_; ++row) {
    std::string_view text;
    if (row < static_cast<int>(lines_.size())) {
      const Line& line = lines_[row];
      text = std::string_view(text_.paragraphs[line.paragraph]).substr(line.start, line.length);
    }
    for (int column = 0; column < width_; ++column) {
      const bool typed = column < static_cast<int>(text.size());
      const uint8_t attribute = row == refused_line ? kRefusalAttribute
                                : typed             ? colours.focused
                                                    : colours.area;
      toolkit_.PutCell(column_ + column, row_ + row,
                       static_cast<uint8_t>(typed ? text[column] : pad_), attribute);
    }
  }
}

// Each entry puts the cursor at the very start of the text.
void TextArea::Enter() {
  text_.paragraph = text_.offset = 0;
}
void TextArea::Leave() {
  Normalise();
}

// The last line of the cursor's paragraph starting at or before its offset: with wrap starts 0 and
// 20 and offset 25, the second.
int TextArea::CursorLine() const {
  int found = 0;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[i].paragraph == text_.paragraph && lines_[i].start <= text_.offset) found = i;
  }
  return found;
}

// Insert mode off shows as overwrite, the block cursor.
CursorPlace TextArea::Cursor() const {
  const int line = CursorLine();
  return {column_ + text_.offset - lines_[line].start, row_ + line, !toolkit_.InsertMode()};
}

// The column is clamped to the target line, so Up or Down from a long line onto a short one stops
// at its end.
void TextArea::MoveToColumn(int line, int column) {
  const Line& target = lines_[line];
  text_.paragraph = target.paragraph;
  text_.offset = target.start + std::clamp(column, 0, target.LastColumn());
}

// Pasted codes never give kIgnored: Enter breaks the line, Tab types a blank, and untypeable codes
// are swallowed as kDone.
KeyResult TextArea::HandleKey(KeyInput key) {
  if (key.pasted) {
    // Pasted text is text: its line breaks break lines, its tabs are blanks.
    if (key.code == ascii::kEnter) return BreakLine();
    if (key.code == ascii::kTab) return TypeCharacter(' ');
    return IsTypeable(key.code) ? TypeCharacter(static_cast<char>(key.code)) : KeyResult::kDone;
  }
  const int line = CursorLine();
  const int column = text_.offset - lines_[line].start;
  const int paragraph_end = static_cast<int>(text_.paragraphs[text_.paragraph].size());
  switch (key.code) {
    case form_key::kUp:
      if (line > 0) MoveToColumn(line - 1, column);
      return KeyResult::kDone;
    case form_key::kDown:
      if (line + 1 < static_cast<int>(lines_.size())) MoveToColumn(line + 1, column);
      return KeyResult::kDone;
    case form_key::kHome:
      MoveToColumn(line, 0);
      return KeyResult::kDone;
    case form_key::kEnd:
      MoveToColumn(line, lines_[line].LastColumn());
      return KeyResult::kDone;
    // At the start of a paragraph Left goes to the end of the previous one; at the very start
    // nothing moves.
    case form_key::kLeft:
      if (text_.offset > 0) {
        --text_.offset;
      } else if (text_.paragraph > 0) {
        --text_.paragraph;
        text_.offset = static_cast<int>(text_.paragraphs[text_.paragraph].size());
      }
      return KeyResult::kDone;
    case form_key::kRight:
      if (text_.offset < paragraph_end) {
        ++text_.offset;
      } else if (text_.paragraph + 1 < static_cast<int>(text_.paragraphs.size())) {
        ++text_.paragraph;
        text_.offset = 0;
      }
      return KeyResult::kDone;
    case form_key::kInsert:
      toolkit_.ToggleInsertMode();
      return KeyResult::kDone;
    case ascii::kEnter:
      return BreakLine();
    case ascii::kBackspace:
      return DeleteBack();
    case form_key::kDelete:
      return DeleteForward();
    default:
      return IsTypeable(key.code) ? TypeCharacter(static_cast<char>(key.code))
                                  : KeyResult::kIgnored;
  }
}

// Overwrite replaces the character under the cursor, but at the paragraph's end it appends.
KeyResult TextArea::TypeCharacter(char c) {
  Text text = text_;
  std::string& paragraph = text.paragraphs[text.paragraph];
  if (!toolkit_.InsertMode() && text.offset < static_cast<int>(paragraph.size())) {
    paragraph[text.offset] = c;
  } else {
    paragraph.insert(paragraph.begin() + text.offset, c);
  }
  ++text.offset;
  return Commit(std::move(text));
}

// Splits the paragraph at the cursor and starts the cursor on the new one: "hello" at offset 2
// becomes "he" and "llo".
KeyResult TextArea::BreakLine() {
  Text text = text_;
  std::string& paragraph = text.paragraphs[text.paragraph];
  std::string rest = paragraph.substr(text.offset);
  paragraph.resize(text.offset);
  text.paragraphs.insert(text.paragraphs.begin() + text.paragraph + 1, std::move(rest));
  ++text.paragraph;
  text.offset = 0;
  return Commit(std::move(text));
}

// At a paragraph's start this joins it onto the previous one, with the cursor at the join; at the
// very start there is nothing to delete.
KeyResult TextArea::DeleteBack() {
  Text text = text_;
  if (text.offset > 0) {
    text.paragraphs[text.paragraph].erase(--text.offset, 1);
  } else if (text.paragraph > 0) {
    std::string& before = text.paragraphs[text.paragraph - 1];
    text.offset = static_cast<int>(before.size());
    before += text.paragraphs[text.paragraph];
    text.paragraphs.erase(text.paragraphs.begin() + text.paragraph);
    --text.paragraph;
  } else {
    return KeyResult::kDone;
  }
  return Commit(std::move(text));
}

// At a paragraph's end this pulls the next paragraph onto it; at the end of the last one there is
// nothing to delete.
KeyResult TextArea::DeleteForward() {
  Text text = text_;
  std::string& paragraph = text.paragraphs[text.paragraph];
  if (text.offset < static_cast<int>(paragraph.size())) {
    paragraph.erase(text.offset, 1);
  } else if (text.paragraph + 1 < static_cast<int>(text.paragraphs.size())) {
    paragraph += text.paragraphs[text.paragraph + 1];
    text.paragraphs.erase(text.paragraphs.begin() + text.paragraph + 1);
  } else {
    return KeyResult::kDone;
  }
  return Commit(std::move(text));
}

}  // namespace omni
