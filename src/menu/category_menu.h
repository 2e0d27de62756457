#pragma once

#include <cstdint>

#include "menu/menu_state.h"
#include "record/application_record.h"
#include "text_screen/text_screen_writer.h"

namespace omni {

// Paints the bar of `category` (1-4) on the menu screen in `attribute`: kLightBarAttribute to
// highlight it, kChoiceAttribute to show it unselected.
void PaintCategoryBar(TextScreen& screen, uint8_t category, uint8_t attribute);

// Runs the category menu on the menu screen in page 0, from the bar on the selected category,
// until the applicant confirms a category (for Artist, Programmer and Telecommunications by
// accepting its check-list) or presses Esc (quit_requested). The division flags are cleared
// before every key, so only the ticks of the check-list that confirmed the category remain.
void SelectCategory(TextScreen& screen, MenuState& menu, ApplicationRecord& record);

}  // namespace omni
