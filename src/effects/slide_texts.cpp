#include "effects/slide_texts.h"

#include <string>
#include <string_view>

#include "appfile/trim_trailing_blanks.h"
#include "form/record/application_record.h"
#include "shell/text_screen/text_screen_writer.h"

namespace omni {
namespace {

constexpr uint8_t kTextAttribute = 7;
constexpr uint8_t kBracketAttribute = 8;
// Sliding in this page means the application has just been saved.
constexpr uint8_t kCompletionPage = 11;
constexpr int kStatusRow = 25;

// The abbreviation without trailing blanks, or "!!" when nothing else is left: the name the
// application file got. Stored back into the record, so later pages show it the same way.
std::string_view SettleAbbreviation() {
  Answer& abbreviation = Application().abbreviation;
  TrimTrailingBlanks(abbreviation);
  if (abbreviation.empty()) abbreviation = "!!";
  return abbreviation.view();
}

}  // namespace

void DrawSlideTexts(SlideDirection direction, int page_offset, bool show_status, uint8_t page,
                    uint8_t total) {
  auto write = [page_offset](uint8_t attribute, int column, int row, std::string_view text) {
    CurrentAttribute() = attribute;
    WriteAtInPage(column, row, text, page_offset);
  };
  if (show_status) {
    if (direction == SlideDirection::kIn && page == kCompletionPage) {
      write(
          kTextAttribute, 17, 16,
          "I have created " + std::string(SettleAbbreviation()) + "-OMNi.APP in the current dir.");
    } else {
      write(kBracketAttribute, 40, kStatusRow, "[");
      write(kTextAttribute, 41, kStatusRow,
            "pgup/dn to advance pages - page " + std::to_string(page) + " of " +
                std::to_string(total));
      write(kBracketAttribute, 79, kStatusRow, "]");
    }
  }
  if (page == total) {
    write(kBracketAttribute, 15, kStatusRow, "[");
    write(kTextAttribute, 16, kStatusRow, "F10 to save application");
    write(kBracketAttribute, 39, kStatusRow, "]");
  }
}

}  // namespace omni
