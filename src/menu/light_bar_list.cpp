/*
 * Draws a column of items and runs a light bar over them. RunLightBarList writes every item in the
 * choice colour, lights the initial one, then loops on ReadListKey, repainting the old and new
 * rows on each move. It returns how the list ended and the item under the bar. ChooseFromList
 * folds that ending into one byte by adding an offset to the item number.
 */
#include "menu/light_bar_list.h"

#include "menu/menu_keys.h"

namespace omni {

ListChoice RunLightBarList(TextScreen& screen, int column, int row, int initial,
                           std::span<const std::string_view> items) {
  const int count = static_cast<int>(items.size());
  auto item = [&](int k) { return items[k - 1].substr(0, 80); };
  const uint8_t remembered = screen.CurrentAttribute();
  screen.CurrentAttribute() = kChoiceAttribute;
  for (int k = 1; k <= count; ++k) screen.WriteAt(column, row + k - 1, item(k));

  int k = initial;
  // The bar covers exactly the item's cut text, so cells after a short item keep their colours.
  auto paint = [&](uint8_t attribute) {
    screen.SetCellAttributes(column, row + k - 1, static_cast<int>(item(k).size()), attribute);
  };
  // The old row is repainted in the choice colour before k changes; otherwise two rows would stay
  // lit.
  auto move_bar_to = [&](int target) {
    paint(kChoiceAttribute);
    k = target;
    paint(kLightBarAttribute);
  };
  paint(kLightBarAttribute);

  auto finish = [&](ListChoice::Ending ending) {
    // The writer's attribute is given back on every ending, since the items were written with it
    // set to the choice colour.
    screen.CurrentAttribute() = remembered;
    return ListChoice{.ending = ending, .item = k};
  };
  while (true) {
    switch (ReadListKey(screen.pc())) {
      case ListKey::kUp:
        // Up on the first item wraps to the last: with three items, k goes from 1 to 3.
        move_bar_to(k == 1 ? count : k - 1);
        break;
      case ListKey::kDown:
        move_bar_to(k == count ? 1 : k + 1);
        break;
      case ListKey::kHome:
        move_bar_to(1);
        break;
      case ListKey::kEnd:
        move_bar_to(count);
        break;
      case ListKey::kEscape:
        return finish(ListChoice::Ending::kEscaped);
      case ListKey::kToggle:
        return finish(ListChoice::Ending::kToggled);
      case ListKey::kConfirm:
        return finish(ListChoice::Ending::kChosen);
    }
  }
}

uint8_t ChooseFromList(TextScreen& screen, int column, int row, int initial,
                       std::span<const std::string_view> items) {
  const ListChoice choice = RunLightBarList(screen, column, row, initial, items);
  switch (choice.ending) {
    case ListChoice::Ending::kEscaped:
      return static_cast<uint8_t>(choice.item + kListEscaped);
    case ListChoice::Ending::kToggled:
      return static_cast<uint8_t>(choice.item + kListToggled);
    case ListChoice::Ending::kChosen:
      break;
  }
  return static_cast<uint8_t>(choice.item);
}

}  // namespace omni
