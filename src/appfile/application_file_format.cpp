/*
 * Builds the whole application file as one string of lines, each ending in CR LF. The order is the
 * banner, the General section, each selected division's section in rising division number, the
 * essay section and the closing lines. Every section is written as its own two heading lines, the
 * two shared heading lines, one empty line and then its lines. The section contents come from
 * GeneralSection, DivisionSection and EssaySection.
 */
#include "appfile/application_file_format.h"

#include <cstdint>
#include <string_view>

#include "appfile/application_file_texts.h"
#include "appfile/application_sections.h"
#include "appfile/pad_blanks.h"

namespace omni {
namespace {

// The width PadBlanks fills a paired line's left answer to (plus one blank).
constexpr uint8_t kLeftAnswerWidth = 25;

void AppendLine(std::string& file, std::string_view text) {
  file.append(text);
  file.append("\r\n");
}

void AppendSectionLine(std::string& file, const SectionLine& line) {
  file.append(line.label);
  file.append(line.answer);
  // As the tests show, a 25-character answer gets one blank, and a longer one gets none and runs
  // into the second label.
  if (line.fill == Fill::kLeftColumn) {
    // Answers hold at most 255 characters, so the length always fits.
    file.append(PadBlanks(kLeftAnswerWidth, static_cast<uint8_t>(line.answer.size())));
  }
  file.append(line.second_label);
  AppendLine(file, line.second_answer);
}

void AppendSection(std::string& file, const Section& section) {
  AppendLine(file, section.heading.top);
  AppendLine(file, section.heading.title);
  AppendLine(file, kHeadingSideLine);
  AppendLine(file, kHeadingBottomLine);
  AppendLine(file, "");
  for (const SectionLine& line : section.lines) AppendSectionLine(file, line);
}

}  // namespace

std::string ApplicationFileText(const ApplicationRecord& record) {
  std::string file;
  for (std::string_view line : kBannerLines) AppendLine(file, line);
  AppendSection(file, GeneralSection(record));
  // Divisions count from 1, so element 0 of division_selected is never read here.
  for (int division = 1; division <= kDivisionCount; ++division) {
    if (record.division_selected[division]) AppendSection(file, DivisionSection(division, record));
  }
  AppendSection(file, EssaySection(record));
  for (std::string_view line : kClosingLines) AppendLine(file, line);
  return file;
}

}  // namespace omni
