/*
 * Writes a slide's status texts into the video page at the given offset. The page counter goes
 * between brackets in columns 40-79 of the bottom row, 25. Sliding in page 11, the completion
 * message at column 17, row 16 takes the counter's place. On the last page the F10 hint goes
 * between brackets in columns 15-39.
 */
#include "effects/slide_texts.h"

#include <string>
#include <string_view>

namespace omni {
namespace {

constexpr uint8_t kTextAttribute = 7;
constexpr uint8_t kBracketAttribute = 8;
constexpr int kStatusRow = 25;

}  // namespace

void DrawSlideTexts(TextScreen& screen, SlideDirection direction, int page_offset, bool show_status,
                    uint8_t page, uint8_t total, std::string_view completion_message) {
  auto write = [&screen, page_offset](uint8_t attribute, int column, int row,
                                      std::string_view text) {
    screen.CurrentAttribute() = attribute;
    screen.WriteAtInPage(column, row, text, page_offset);
  };
  if (show_status) {
    // This check only chooses between the message and the counter; both need show_status.
    if (direction == SlideDirection::kIn && page == kCompletionPage) {
      write(kTextAttribute, 17, 16, completion_message);
    } else {
      write(kBracketAttribute, 40, kStatusRow, "[");
      write(kTextAttribute, 41, kStatusRow,
            "pgup/dn to advance pages - page " + std::to_string(page) + " of " +
                std::to_string(total));
      write(kBracketAttribute, 79, kStatusRow, "]");
    }
  }
  // The hint depends on nothing but page and total, so it is drawn with or without show_status and
  // in either direction.
  if (page == total) {
    write(kBracketAttribute, 15, kStatusRow, "[");
    write(kTextAttribute, 16, kStatusRow, "F10 to save application");
    write(kBracketAttribute, 39, kStatusRow, "]");
  }
}

}  // namespace omni
