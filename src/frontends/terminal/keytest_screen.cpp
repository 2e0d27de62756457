/*
 * Runs a full-screen key test by writing rows straight into text video memory: a heading and a
 * rule on rows 1 to 4, then a log of each key's codes below them. Each pass reads one key, keeps
 * only as many lines as fit below the rule, redraws the whole log area aligned to the bottom, and
 * exits with code 0 once the last two lines both equal the Esc code.
 */
#include "frontends/terminal/keytest_screen.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>

#include "base/key_codes.h"
#include "platform/pc.h"

namespace omni {
namespace {

constexpr uint8_t kHeadingAttribute = 0x0F;  // white on black
constexpr uint8_t kTextAttribute = 0x07;     // light grey on black
constexpr uint8_t kRuleCharacter = 0xC4;     // ─

constexpr std::array<std::string_view, 3> kHeading = {
    "omniapp key test",
    "Each key you press adds a line at the bottom: the codes the program reads.",
    "Press Esc twice, a moment apart, to leave (or Ctrl+C).",
};
constexpr int kRuleRow = 4;  // 1-based
constexpr int kFirstKeyRow = kRuleRow + 1;
// Rows 5 through kScreenRows; with 25 rows that is 21 lines of log.
constexpr int kKeyRows = kScreenRows - kRuleRow;

void WriteRow(Pc& pc, int row, std::string_view text, uint8_t attribute) {
  auto memory = pc.TextVideoMemory();
  // Each cell takes two bytes, glyph then attribute, and rows are 1-based, so row 1 starts at
  // offset 0.
  const size_t start = static_cast<size_t>(row - 1) * kScreenColumns * 2;
  for (size_t column = 0; column < kScreenColumns; ++column) {
    memory[start + column * 2] = column < text.size() ? static_cast<uint8_t>(text[column]) : ' ';
    memory[start + column * 2 + 1] = attribute;
  }
}

// The codes ReadKeyCode delivers for the next key: one, or 0 and the scan code.
std::string ReadKeyCodes(Pc& pc) {
  const uint8_t code = pc.ReadKeyCode();
  std::string line = std::to_string(code);
  if (code == 0) line += ' ' + std::to_string(pc.ReadKeyCode());
  return line;
}

}  // namespace

void RunKeyTest(Pc& pc) {
  pc.SetTextMode3();
  pc.HideCursor();
  for (int i = 0; i < static_cast<int>(kHeading.size()); ++i) {
    WriteRow(pc, i + 1, kHeading[i], i == 0 ? kHeadingAttribute : kTextAttribute);
  }
  WriteRow(pc, kRuleRow, std::string(kScreenColumns, static_cast<char>(kRuleCharacter)),
           kTextAttribute);

  std::deque<std::string> lines;
  const std::string escape = std::to_string(ascii::kEscape);
  while (true) {
    lines.push_back(ReadKeyCodes(pc));
    if (static_cast<int>(lines.size()) > kKeyRows) lines.pop_front();
    // The oldest line's row: with 3 lines on 25 rows they fill rows 23 to 25, and rows 5 to 22 are
    // blanked.
    const int first = kScreenRows - static_cast<int>(lines.size()) + 1;
    for (int row = kFirstKeyRow; row <= kScreenRows; ++row) {
      WriteRow(pc, row, row >= first ? std::string_view(lines[row - first]) : "", kTextAttribute);
    }
    if (lines.size() >= 2 && lines.back() == escape && lines[lines.size() - 2] == escape) {
      ExitProcess(0);
    }
  }
}

}  // namespace omni
