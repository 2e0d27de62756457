#pragma once

#include <cstdint>

#include "effects/palette.h"
#include "form/form_navigation.h"
#include "menu/menu_state.h"
#include "platform/front_end.h"
#include "platform/pc.h"
#include "platform/save_destination.h"
#include "record/application_record.h"
#include "text_screen/text_screen_writer.h"
#include "toolkit/toolkit.h"

namespace omni {

// What the program gives back at its end: the cursor position and colour found at start.
struct SavedCursor {
  uint8_t column = 1, row = 1;
  uint8_t attribute = 7;
};

// One run of omniapp: the emulated PC it runs on and everything the run keeps from its start to
// its end (the text screen with its attribute and screen buffers, the toolkit, the application
// record, the menu, the palettes, the form and the cursor saved at start). The front-end shows
// the PC and feeds it keys; saved applications go to `destination`. Runs in the thread that
// calls it; two sessions share nothing.
class Session {
 public:
  Session(Clock::Mode clock_mode, FrontEnd& front_end, SaveDestination& destination)
      : pc_(clock_mode, front_end),
        screen_(pc_),
        toolkit_(pc_),
        form_(screen_, toolkit_, record_, destination) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Pc& pc() { return pc_; }
  TextScreen& screen() { return screen_; }
  Toolkit& toolkit() { return toolkit_; }
  ApplicationRecord& record() { return record_; }
  MenuState& menu() { return menu_; }
  Palettes& palettes() { return palettes_; }
  ApplicationForm& form() { return form_; }
  SavedCursor& saved_cursor() { return saved_cursor_; }

 private:
  Pc pc_;
  TextScreen screen_;
  Toolkit toolkit_;
  ApplicationRecord record_;
  MenuState menu_;
  Palettes palettes_;
  ApplicationForm form_;
  SavedCursor saved_cursor_;
};

}  // namespace omni
