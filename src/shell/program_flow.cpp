#include "shell/program_flow.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/key_codes.h"
#include "effects/page_slides.h"
#include "effects/palette.h"
#include "effects/title_sequence.h"
#include "form/form_navigation.h"
#include "menu/category_menu.h"
#include "menu/light_bar_list.h"
#include "menu/menu_state.h"
#include "platform/pc.h"
#include "record/application_record.h"
#include "screens/screen_images.h"
#include "text_screen/screen_buffers.h"
#include "text_screen/text_screen_writer.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

uint8_t saved_cursor_column = 1;
uint8_t saved_cursor_row = 1;
uint8_t saved_attribute = 7;

constexpr uint8_t kBlinkBit = 0x80;

// What a confirmed category hands to the form: the division the flow ticks itself (Musician has
// no check-list; 0 for none) and the category's range of division pages.
struct CategoryForm {
  uint8_t preset_division;
  uint8_t last_page;
  uint8_t first_page;
};

// Indexed by category - 1: Artist, Programmer, Telecommunications, Musician.
constexpr std::array<CategoryForm, kCategoryCount> kCategoryForms = {{
    {0, 3, 1},
    {0, 6, 4},
    {0, 8, 7},
    {9, 9, 9},
}};

// The text output's start-up: it writes in the colour of the cell under the cursor, without blink.
void StartTextOutput() {
  const CursorPos cursor = CursorPosition();
  const std::size_t cell =
      static_cast<std::size_t>((cursor.row - 1) * 160 + (cursor.column - 1) * 2);
  CurrentAttribute() = TextVideoMemory()[cell + 1] & ~kBlinkBit;
}

void ShowMenuScreen() {
  std::ranges::copy(ScreenImageCells(kMenuScreenImage), VideoPage(0).begin());
}

void RunCategoryForm(uint8_t category) {
  const CategoryForm& form = kCategoryForms[category - 1];
  if (form.preset_division != 0) Application().division_selected[form.preset_division] = true;
  RunApplicationForm(DivisionPages{.first = form.first_page, .last = form.last_page});
}

}  // namespace

void SaveStartupCursor() {
  const CursorPos cursor = CursorPosition();
  saved_cursor_column = static_cast<uint8_t>(cursor.column);
  saved_cursor_row = static_cast<uint8_t>(cursor.row);
  saved_attribute = CurrentAttribute();
}

void RunProgram() {
  std::ranges::copy(VideoPage(0), SavedUserScreen().begin());
  RunTitleSequence();
  ShowMenuScreen();
  ClearApplication();
  MenuState& menu = Menu();
  menu.selected_category = category::kArtist;
  PaintCategoryBar(menu.selected_category, kLightBarAttribute);
  FadeFromWhite();
  menu.quit_requested = false;
  while (true) {
    SelectCategory();
    if (menu.quit_requested) break;
    ShowMenuScreen();
    RunCategoryForm(menu.selected_category);
  }

  SlidePageIn(ScreenImageCells(kClosingImage), false, 0, 1);
  AwaitClosingKey();
  SlidePageOut(SavedUserScreen(), false, 0, 1);
  MoveCursor(saved_cursor_column, saved_cursor_row);
  CurrentAttribute() = saved_attribute;
  ShowCursor();
  ExitProcess(0);
}

void RunOmniApp() {
  StartTextOutput();
  SaveStartupCursor();
  InitialiseToolkit();
  RunProgram();
}

}  // namespace omni
