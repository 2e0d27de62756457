#pragma once

#include <cstdint>

namespace omni {

// The four categories an applicant can apply as, numbered as on the menu from the left.
namespace category {
constexpr uint8_t kArtist = 1, kProgrammer = 2, kTelecommunications = 3, kMusician = 4;
}  // namespace category
constexpr uint8_t kCategoryCount = 4;

// `checklist_state` once a check-list has ended.
constexpr uint8_t kChecklistAccepted = 255;
constexpr uint8_t kChecklistCancelled = 0;

// What the category menu remembers for the whole run, shared with the program flow; a run's
// session owns it.
struct MenuState {
  uint8_t selected_category = category::kArtist;  // the category under the bar
  uint8_t checklist_state = 0;  // the row the list bar starts on; at its end accepted/cancelled
  bool quit_requested = false;  // Esc on the menu: the program goes to its closing screen
};

}  // namespace omni
