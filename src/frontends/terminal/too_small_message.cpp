/*
 * Builds the too-small notice as cursor-positioning escapes followed by text: each paragraph is
 * word-wrapped to the terminal's width, and each wrapped line is placed at column 1 of the next
 * row, with a blank row between paragraphs, stopping once the rows run out.
 */
#include "frontends/terminal/too_small_message.h"

#include <sstream>
#include <vector>

#include "platform/composed_frame.h"

namespace omni {
namespace {

std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    // A word longer than the width is cut to it; with a width of zero or less, each word keeps one
    // character.
    line.append(word, 0, static_cast<size_t>(std::max(width, 1)));
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string TooSmallMessage(TerminalSize size) {
  const std::string needed = std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows - 1);
  const std::string has = std::to_string(size.columns) + "x" + std::to_string(size.rows);
  std::string out;
  int row = 1;
  for (const std::string& paragraph :
       {"omniapp needs a terminal of at least " + needed + " characters; this one is " + has + ".",
        std::string("Enlarge the window and the screen comes back.")}) {
    for (const std::string& line : WrapWords(paragraph, size.columns)) {
      // Rows beyond the terminal's height are dropped, along with all text after them.
      if (row > size.rows) return out;
      out.append("\x1b[").append(std::to_string(row++)).append(";1H").append(line);
    }
    ++row;  // a blank line between paragraphs
  }
  return out;
}

}  // namespace omni
