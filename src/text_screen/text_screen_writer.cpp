#include "text_screen/text_screen_writer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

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
  return (row - 1) * kRowBytes + (column - 1) * 2;
}

// Writes one character at the cursor in CurrentAttribute and moves the cursor on, as the run
// time's text output does inside the full-screen window.
void PutAtCursor(char c) {
  const CursorPos at = CursorPosition();
  if (!OnScreen(at.column, at.row)) return;
  auto memory = TextVideoMemory();
  memory[CellOffset(at.column, at.row)] = static_cast<uint8_t>(c);
  memory[CellOffset(at.column, at.row) + 1] = CurrentAttribute();
  MoveCursor(at.column + 1, at.row);
}

void PutRun(char first, char middle, int count, char last) {
  PutAtCursor(first);
  for (int i = 0; i < count; ++i) PutAtCursor(middle);
  PutAtCursor(last);
}

// Reads key codes until `decode` turns one into a command; extended keys arrive as 0 and a scan.
template <typename Command, typename Decode>
Command ReadCommand(Decode decode) {
  while (true) {
    const uint8_t code = ReadKeyCode();
    if (code != 0 && code != ascii::kEnter && code != ascii::kEscape && code != ascii::kSpace) {
      continue;
    }
    const bool extended = code == 0;
    if (auto command = decode(extended, extended ? ReadKeyCode() : code)) return *command;
  }
}

}  // namespace

uint8_t& CurrentAttribute() {
  static uint8_t attribute = 0x07;
  return attribute;
}

void WriteAtInPage(int column, int row, std::string_view text, int page_offset) {
  if (text.empty() || !OnScreen(column, row)) return;
  const std::size_t count = std::min<std::size_t>(text.size(), kColumns + 1 - column);
  auto memory = TextVideoMemory();
  for (std::size_t i = 0; i < count; ++i) {
    const int offset = page_offset + CellOffset(column + static_cast<int>(i), row);
    memory[offset] = static_cast<uint8_t>(text[i]);
    memory[offset + 1] = CurrentAttribute();
  }
}

void WriteAt(int column, int row, std::string_view text) {
  WriteAtInPage(column, row, text, 0);
}

void SetCellAttributes(int column, int row, int count, uint8_t attribute) {
  if (!OnScreen(column, row)) return;
  const int cells = std::min(count, kColumns * kRows - CellOffset(column, row) / 2);
  auto memory = TextVideoMemory();
  for (int i = 0; i < cells; ++i) memory[CellOffset(column, row) + 2 * i + 1] = attribute;
}

int16_t ParseNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() ||
      value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    return 0;
  }
  return static_cast<int16_t>(value);
}

void WriteColourCoded(int column, int row, std::string_view text) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  int x = column;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|' && i + 2 < text.size() && is_digit(text[i + 1]) && is_digit(text[i + 2])) {
      CurrentAttribute() = static_cast<uint8_t>(ParseNumber(text.substr(i + 1, 2)));
      i += 2;
      continue;
    }
    WriteAt(x++, row, text.substr(i, 1));
  }
}

void DrawBox(int column, int row, int inner_height, int inner_width) {
  const uint8_t remembered = CurrentAttribute();
  CurrentAttribute() = kBoxAttribute;
  MoveCursor(column, row);
  PutRun(kTopLeft, kHorizontal, inner_width, kTopRight);
  for (int k = 1; k <= inner_height; ++k) {
    MoveCursor(column, row + k);
    PutRun(kVertical, ' ', inner_width, kVertical);
  }
  MoveCursor(column, row + inner_height + 1);
  PutRun(kBottomLeft, kHorizontal, inner_width, kBottomRight);
  CurrentAttribute() = remembered;
  MoveCursor(1, 1);
}

MenuKey ReadMenuKey() {
  return ReadCommand<MenuKey>([](bool extended, uint8_t code) -> std::optional<MenuKey> {
    if (!extended) return code == ascii::kEscape ? MenuKey::kEscape : MenuKey::kChoose;
    switch (code) {
      case scan::kUp:
      case scan::kLeft:
        return MenuKey::kPrevious;
      case scan::kDown:
      case scan::kRight:
        return MenuKey::kNext;
      case scan::kHome:
        return MenuKey::kFirst;
      case scan::kEnd:
        return MenuKey::kLast;
      default:
        return std::nullopt;
    }
  });
}

ListKey ReadListKey() {
  return ReadCommand<ListKey>([](bool extended, uint8_t code) -> std::optional<ListKey> {
    if (!extended) {
      if (code == ascii::kEnter) return ListKey::kConfirm;
      return code == ascii::kSpace ? ListKey::kToggle : ListKey::kEscape;
    }
    switch (code) {
      case scan::kUp:
        return ListKey::kUp;
      case scan::kDown:
        return ListKey::kDown;
      case scan::kHome:
        return ListKey::kHome;
      case scan::kEnd:
        return ListKey::kEnd;
      default:
        return std::nullopt;
    }
  });
}

void WaitForKey() {
  while (!KeyWaiting()) {
  }
  while (KeyWaiting()) ReadKeyCode();
}

void AwaitClosingKey() {
  while (true) {
    const uint8_t code = ReadKeyCode();
    if (code == ascii::kEnter || code == ascii::kEscape || code == ascii::kSpace) return;
  }
}

}  // namespace omni
