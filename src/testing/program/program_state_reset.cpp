/*
 * Resets the program's global state by assigning a fresh value through each accessor.
 * InitialiseToolkit runs last, after every global before it has been reset.
 */
#include "testing/program/program_state_reset.h"

#include "effects/palette.h"
#include "menu/menu_state.h"
#include "record/application_record.h"
#include "text_screen/screen_buffers.h"
#include "text_screen/text_screen_writer.h"
#include "toolkit/toolkit.h"

namespace omni::testing {

void ResetProgramState() {
  Application() = ApplicationRecord{};
  Menu() = MenuState{};
  CurrentAttribute() = 0x07;
  SavedUserScreen() = {};
  ScreenBackup() = {};
  SavedPalette() = {};
  WhitePalette() = {};
  FadePalette() = {};
  InitialiseToolkit();
}

}  // namespace omni::testing
