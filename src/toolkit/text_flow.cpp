/*
 * Breaks a paragraph into the offsets where its lines start, and joins stored lines back into
 * paragraphs by the trailing-blank rule: a line ending in a blank and followed by a non-empty line
 * continues its paragraph.
 */
#include "toolkit/text_flow.h"

namespace omni {

std::vector<int> WrapParagraph(std::string_view paragraph, int width) {
  std::vector<int> starts{0};
  std::size_t start = 0;
  while (paragraph.size() - start > static_cast<std::size_t>(width)) {
    const std::size_t last_blank = paragraph.substr(start, width).rfind(' ');
    // With width 10, "hello world again" breaks after the blank at 5 and then after the blank at
    // 11, giving starts 0, 6 and 12. A run with no blank is cut at the full width.
    start += last_blank == std::string_view::npos ? width : last_blank + 1;
    starts.push_back(static_cast<int>(start));
  }
  return starts;
}

bool IsWrappedLine(std::string_view line, std::string_view next_line) {
  return !next_line.empty() && !line.empty() && line.back() == ' ';
}

std::vector<std::string> JoinWrappedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> paragraphs;
  std::string paragraph;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    paragraph += lines[i];
    if (i + 1 < lines.size() && IsWrappedLine(lines[i], lines[i + 1])) continue;
    paragraphs.push_back(std::move(paragraph));
    paragraph.clear();
  }
  return paragraphs;
}

}  // namespace omni
