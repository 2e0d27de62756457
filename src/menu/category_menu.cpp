#include "menu/category_menu.h"

#include <array>

#include "menu/division_checklist.h"
#include "menu/light_bar_list.h"
#include "menu/menu_keys.h"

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

void MoveBarTo(TextScreen& screen, MenuState& menu, uint8_t category) {
  PaintCategoryBar(screen, menu.selected_category, kChoiceAttribute);
  menu.selected_category = category;
  PaintCategoryBar(screen, category, kLightBarAttribute);
}

// Acts on one menu key; false when the menu goes on reading.
bool MenuKeyEndsMenu(TextScreen& screen, MenuState& menu, ApplicationRecord& record, MenuKey key) {
  const uint8_t selected = menu.selected_category;
  switch (key) {
    case MenuKey::kPrevious:
      MoveBarTo(screen, menu, selected == 1 ? kCategoryCount : selected - 1);
      return false;
    case MenuKey::kNext:
      MoveBarTo(screen, menu, selected == kCategoryCount ? 1 : selected + 1);
      return false;
    case MenuKey::kFirst:
      MoveBarTo(screen, menu, 1);
      return false;
    case MenuKey::kLast:
      MoveBarTo(screen, menu, kCategoryCount);
      return false;
    case MenuKey::kChoose:
      return selected == category::kMusician || RunChecklist(screen, menu, record, selected);
    case MenuKey::kEscape:
      menu.quit_requested = true;
      return true;
  }
  return false;
}

}  // namespace

void PaintCategoryBar(TextScreen& screen, uint8_t category, uint8_t attribute) {
  const CategoryBar& bar = kCategoryBars[category - 1];
  screen.SetCellAttributes(bar.column, bar.row, bar.width, attribute);
}

void SelectCategory(TextScreen& screen, MenuState& menu, ApplicationRecord& record) {
  PaintCategoryBar(screen, menu.selected_category, kLightBarAttribute);
  do {
    record.division_selected.fill(false);
  } while (!MenuKeyEndsMenu(screen, menu, record, ReadMenuKey(screen.pc())));
}

}  // namespace omni
