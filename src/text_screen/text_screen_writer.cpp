/*
 * Writes characters and attributes straight into the PC's text video memory, two bytes per cell
 * and 160 per row, turning 1-based positions into byte offsets. Direct writes go through
 * WriteAtInPage. DrawBox instead moves the PC's cursor and writes cell by cell through PutRun and
 * PutAtCursor.
 */
#include "text_screen/text_screen_writer.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/key_codes.h"
#include "platform/pc.h"

namespace omni {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kRowBytes = 160;

// Code page 437 single-line box characters.
constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9',
               kHorizontal = '\xC4', kVertical = '\xB3';
constexpr uint8_t kBoxAttribute = 8;

bool OnScreen(int column, int row) {
  return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
}

int CellOffset(int column, int row) {
  // Cell (1, 1) is offset 0 and (80, 25) is 24*160 + 79*2 = 3998, so its attribute byte, 3999, is
  // the last byte of page 0.
  return (row - 1) * kRowBytes + (column - 1) * 2;
}

}  // namespace

// Writes one character at the cursor in CurrentAttribute and moves the cursor on, as the run
// time's text output does inside the full-screen window.
void TextScreen::PutAtCursor(char c) {
  const CursorPos at = pc_.CursorPosition();
  if (!OnScreen(at.column, at.row)) return;
  auto memory = pc_.TextVideoMemory();
  memory[CellOffset(at.column, at.row)] = static_cast<uint8_t>(c);
  memory[CellOffset(at.column, at.row) + 1] = attribute_;
  // The cursor does not wrap: after column 80 it stands at 81, and the next PutAtCursor writes
  // nothing and leaves it there.
  pc_.MoveCursor(at.column + 1, at.row);
}

void TextScreen::PutRun(char first, char middle, int count, char last) {
  PutAtCursor(first);
  for (int i = 0; i < count; ++i) PutAtCursor(middle);
  PutAtCursor(last);
}

void TextScreen::WriteAtInPage(int column, int row, std::string_view text, int page_offset) {
  if (text.empty() || !OnScreen(column, row)) return;
  // From column 75 at most 80 + 1 - 75 = 6 characters are written, so a text never runs into the
  // next row.
  const std::size_t count = std::min<std::size_t>(text.size(), kColumns + 1 - column);
  auto memory = pc_.TextVideoMemory();
  for (std::size_t i = 0; i < count; ++i) {
    const int offset = page_offset + CellOffset(column + static_cast<int>(i), row);
    memory[offset] = static_cast<uint8_t>(text[i]);
    memory[offset + 1] = attribute_;
  }
}

void TextScreen::WriteAt(int column, int row, std::string_view text) {
  WriteAtInPage(column, row, text, 0);
}

void TextScreen::SetCellAttributes(int column, int row, int count, uint8_t attribute) {
  if (!OnScreen(column, row)) return;
  // CellOffset / 2 is the cell's index on page 0. From (79, 25), index 1998, at most 2000 - 1998 =
  // 2 cells are set, whatever count asks.
  const int cells = std::min(count, kColumns * kRows - CellOffset(column, row) / 2);
  auto memory = pc_.TextVideoMemory();
  for (int i = 0; i < cells; ++i) memory[CellOffset(column, row) + 2 * i + 1] = attribute;
}

int16_t ParseNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be read as one number, so a leading space, a trailing letter, an empty
  // text or a value outside int16 all give 0.
  if (error != std::errc{} || end != text.data() + text.size() ||
      value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    return 0;
  }
  return static_cast<int16_t>(value);
}

void TextScreen::WriteColourCoded(int column, int row, std::string_view text) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  int x = column;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A bar counts as a code only when two digits follow it; a bar short of that is shown as
    // itself.
    if (text[i] == '|' && i + 2 < text.size() && is_digit(text[i + 1]) && is_digit(text[i + 2])) {
      attribute_ = static_cast<uint8_t>(ParseNumber(text.substr(i + 1, 2)));
      i += 2;
      continue;
    }
    // Each character is written alone at the next column. Characters past column 80 are dropped by
    // WriteAt, while codes after them still change the attribute.
    WriteAt(x++, row, text.substr(i, 1));
  }
}

void TextScreen::DrawBox(int column, int row, int inner_height, int inner_width) {
  const uint8_t remembered = attribute_;
  attribute_ = kBoxAttribute;
  pc_.MoveCursor(column, row);
  PutRun(kTopLeft, kHorizontal, inner_width, kTopRight);
  for (int k = 1; k <= inner_height; ++k) {
    pc_.MoveCursor(column, row + k);
    PutRun(kVertical, ' ', inner_width, kVertical);
  }
  pc_.MoveCursor(column, row + inner_height + 1);
  PutRun(kBottomLeft, kHorizontal, inner_width, kBottomRight);
  attribute_ = remembered;
  pc_.MoveCursor(1, 1);
}

void TextScreen::WaitForKey() {
  // Spins until a key is waiting, then reads every waiting key, so keys typed ahead are dropped as
  // well.
  while (!pc_.KeyWaiting()) {
  }
  while (pc_.KeyWaiting()) pc_.ReadKeyCode();
}

void TextScreen::AwaitClosingKey() {
  while (true) {
    // Each code read is tested on its own, so any other key is read and dropped until one of the
    // three arrives.
    const uint8_t code = pc_.ReadKeyCode();
    if (code == ascii::kEnter || code == ascii::kEscape || code == ascii::kSpace) return;
  }
}

}  // namespace omni
