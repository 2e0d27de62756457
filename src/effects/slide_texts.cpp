#include "effects/slide_texts.h"

#include <string>
#include <string_view>

#include "appfile/application_file_name.h"
#include "appfile/save_destination_in_use.h"
#include "record/application_record.h"
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

constexpr uint8_t kTextAttribute = 7;
constexpr uint8_t kBracketAttribute = 8;
constexpr int kStatusRow = 25;

}  // namespace

void DrawSlideTexts(SlideDirection direction, int page_offset, bool show_status, uint8_t page,
                    uint8_t total) {
  auto write = [page_offset](uint8_t attribute, int column, int row, std::string_view text) {
    CurrentAttribute() = attribute;
    WriteAtInPage(column, row, text, page_offset);
  };
  if (show_status) {
    if (direction == SlideDirection::kIn && page == kCompletionPage) {
      write(kTextAttribute, 17, 16,
            SaveDestinationInUse().SavedMessage(
                std::string(SettleAbbreviation(Application().abbreviation)) + "-OMNi.APP"));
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
