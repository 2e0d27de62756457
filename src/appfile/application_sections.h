#pragma once

#include <string_view>
#include <vector>

#include "appfile/application_file_texts.h"
#include "record/application_record.h"

namespace omni {

// How a line goes on after its first answer.
enum class Fill {
  kNone,        // the second label follows the answer directly
  kLeftColumn,  // blanks from PadBlanks(25, answer length) come first, lining up the second label
};

// One line of a section body: a label and an answer, then optionally a second label and answer.
// Any part may be empty: a line without label holds an answer alone, a line of nothing is empty.
struct SectionLine {
  std::string_view label = {};
  std::string_view answer = {};
  Fill fill = Fill::kNone;
  std::string_view second_label = {};
  std::string_view second_answer = {};
};

// A section of the application file: its heading and its lines, the answers viewed in the record.
struct Section {
  SectionHeading heading;
  std::vector<SectionLine> lines;
};

Section GeneralSection(const ApplicationRecord& record);
// The section of division 1-9 (the Musician section prints the `ansi` answers).
Section DivisionSection(int division, const ApplicationRecord& record);
// The essay's lines without the empty ones (a line of blanks is kept), then an empty line.
Section EssaySection(const ApplicationRecord& record);

}  // namespace omni
