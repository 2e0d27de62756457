#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "text_screen/text_screen_writer.h"

namespace omni {

// The colours of a light-bar choice: the bar, and a choice not under it.
constexpr uint8_t kLightBarAttribute = 58;  // light green on cyan
constexpr uint8_t kChoiceAttribute = 10;    // light green on black

// What ChooseFromList gives for the item k under the bar: k for Enter, k + kListEscaped for Esc,
// k + kListToggled for Space.
constexpr uint8_t kListEscaped = 20;
constexpr uint8_t kListToggled = 50;

// How a light-bar list ended, and the item (1-based) under the bar then.
struct ListChoice {
  enum class Ending : uint8_t { kChosen, kEscaped, kToggled } ending;
  int item;
  bool operator==(const ListChoice&) const = default;
};

// Shows `items` (1-20, each cut to 80 characters) one per row from (column, row) in the choice
// colour, puts a bar as wide as the item's text on item `initial` (1-based) and lets the arrows,
// Home and End move it, wrapping round, until Enter, Esc or Space ends the list. The bar stays
// painted; CurrentAttribute is as it was.
ListChoice RunLightBarList(TextScreen& screen, int column, int row, int initial,
                           std::span<const std::string_view> items);
// The same, the choice coded in one byte as above.
uint8_t ChooseFromList(TextScreen& screen, int column, int row, int initial,
                       std::span<const std::string_view> items);

}  // namespace omni
