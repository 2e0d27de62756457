#include "menu/category_menu.h"

#include <array>

#include "menu/division_checklist.h"
#include "menu/light_bar_list.h"
#include "menu/menu_state.h"
#include "record/application_record.h"
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

// Where each category's bar lies on the menu screen: its label on row 20 and two cells either side.
struct CategoryBar {
  int column, row, width;
};

// Indexed by category - 1: Artist, Programmer, Telecommunications, Musician.
constexpr std::array<CategoryBar, kCategoryCount> kCategoryBars = {{
    {10, 20, 10},
    {21, 20, 14},
    {36, 20, 22},
    {59, 20, 12},
}};

void MoveBarTo(uint8_t category) {
  MenuState& menu = Menu();
  PaintCategoryBar(menu.selected_category, kChoiceAttribute);
  menu.selected_category = category;
  PaintCategoryBar(category, kLightBarAttribute);
}

// Acts on one menu key; false when the menu goes on reading.
bool MenuKeyEndsMenu(MenuKey key) {
  MenuState& menu = Menu();
  const uint8_t selected = menu.selected_category;
  menu.menu_key = static_cast<uint8_t>(key);
  switch (key) {
    case MenuKey::kPrevious:
      MoveBarTo(selected == 1 ? kCategoryCount : selected - 1);
      return false;
    case MenuKey::kNext:
      MoveBarTo(selected == kCategoryCount ? 1 : selected + 1);
      return false;
    case MenuKey::kFirst:
      MoveBarTo(1);
      return false;
    case MenuKey::kLast:
      MoveBarTo(kCategoryCount);
      return false;
    case MenuKey::kChoose:
      if (selected != category::kMusician && !RunChecklist(selected)) {
        menu.menu_key = kChecklistCancelledKey;
        return false;
      }
      return true;
    case MenuKey::kEscape:
      menu.quit_requested = true;
      return true;
  }
  return false;
}

}  // namespace

void PaintCategoryBar(uint8_t category, uint8_t attribute) {
  const CategoryBar& bar = kCategoryBars[category - 1];
  SetCellAttributes(bar.column, bar.row, bar.width, attribute);
}

void SelectCategory() {
  PaintCategoryBar(Menu().selected_category, kLightBarAttribute);
  do {
    Application().division_selected.fill(false);
  } while (!MenuKeyEndsMenu(ReadMenuKey()));
}

}  // namespace omni
