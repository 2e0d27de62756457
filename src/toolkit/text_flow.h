#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace omni {

// How a word-wrapping text area keeps paragraphs in fixed lines, so that the lines alone tell
// where the applicant ended a line and where the area wrapped it (as flowed text does):
// - A wrapped line keeps the blank it was broken at as its last character.
// - Every other line ends its paragraph: a line ended with Enter, the end of the text, and a
//   word too long for a line, which is cut at the line's full width. A full line without a blank
//   is thus read back as ended, whether Enter ended it or the width cut it; both lay out alike,
//   and only the rare run of more characters than a line holds without a blank comes back as
//   lines ended at the width. An Enter is never lost.
// - A line that ends a paragraph never ends in a blank: trailing blanks of a paragraph are
//   dropped when the area is left.
// - An empty line is an empty paragraph; a wrapped line is never followed by an empty one.
// Laying the paragraphs read back from their lines out again gives the same lines, and every
// line that ended a paragraph still ends one.

// The offsets at which the lines of a paragraph start when it is wrapped to `width`: each line
// breaks after the last blank that fits, or at `width` when no blank fits.
std::vector<int> WrapParagraph(std::string_view paragraph, int width);

// Whether `line`, followed by `next_line`, was wrapped (so both belong to one paragraph).
bool IsWrappedLine(std::string_view line, std::string_view next_line);

// The paragraphs stored in a run of lines.
std::vector<std::string> JoinWrappedLines(const std::vector<std::string>& lines);

}  // namespace omni
