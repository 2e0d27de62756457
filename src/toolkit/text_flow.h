#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace omni {

// How a word-wrapping text area keeps paragraphs in fixed lines, so that the lines alone tell
// where the applicant ended a line and where the area wrapped it (as flowed text does):
// - A wrapped line keeps the blank it was broken at as its last character. A word too long for
//   a line is cut at the line's full width; such a line has no blank at all.
// - A line that ends a paragraph (Enter, or the end of the text) never ends in a blank: trailing
//   blanks of a paragraph are dropped when the area is left.
// - An empty line is an empty paragraph; a wrapped line is never followed by an empty one.
// Laying the paragraphs read back from their lines out again gives the same lines.

// The offsets at which the lines of a paragraph start when it is wrapped to `width`: each line
// breaks after the last blank that fits, or at `width` when no blank fits.
std::vector<int> WrapParagraph(std::string_view paragraph, int width);

// Whether `line`, followed by `next_line`, was wrapped (so both belong to one paragraph).
bool IsWrappedLine(std::string_view line, std::string_view next_line, int width);

// The paragraphs stored in a run of lines.
std::vector<std::string> JoinWrappedLines(const std::vector<std::string>& lines, int width);

}  // namespace omni
