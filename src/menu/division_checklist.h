#pragma once

#include <cstdint>

#include "menu/menu_state.h"
#include "record/application_record.h"
#include "text_screen/text_screen_writer.h"

namespace omni {

// Opens the check-list of divisions of `category` (Artist, Programmer or Telecommunications)
// over the menu and lets the applicant tick divisions with Space until Enter or Esc. Accepted
// (true) when Enter leaves at least one of the category's divisions ticked; the ticks stand in
// the application's `division_selected`. Page 0 is given back as it was before the dialog.
bool RunChecklist(TextScreen& screen, MenuState& menu, ApplicationRecord& record, uint8_t category);

// Tells the applicant, over the current screen, that the ASCII division takes members by
// invitation only; any key closes it and the screen is as before.
void AsciiInviteNotice(TextScreen& screen);

}  // namespace omni
