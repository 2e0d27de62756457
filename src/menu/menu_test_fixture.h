#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "menu/light_bar_list.h"
#include "menu/menu_state.h"
#include "platform/video_pages.h"
#include "record/application_record.h"
#include "record/division_flags_test_support.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/key_notation.h"
#include "text_screen/text_screen_writer.h"

namespace omni::testing {

// A PC whose page 0 stands in for the menu screen: every cell different, so any cell the menu
// leaves changed shows, and row 20 in the labels' colour as on the real menu. Menu state, record
// and colour start as at the start of a run.
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    machine.pc.SetTextMode3();
    auto page = machine.pc.VideoPage(0);
    for (std::size_t cell = 0; cell < 2000; ++cell) {
      page[2 * cell] = static_cast<uint8_t>('A' + cell % 53);
      page[2 * cell + 1] = static_cast<uint8_t>(0x10 + cell % 7);
    }
    screen.SetCellAttributes(1, 20, 80, kChoiceAttribute);
    std::ranges::copy(page, menu_screen.begin());
  }

  void Type(std::string_view keys) { TypeKeyNotation(machine.front_end, keys); }

  // A cell of the menu screen as it was before the test ran.
  char MenuCharAt(int column, int row) const {
    return static_cast<char>(menu_screen[(row - 1) * 160 + (column - 1) * 2]);
  }
  std::string MenuRowText(int row) const {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += MenuCharAt(column, row);
    return text;
  }
  uint8_t MenuAttributeAt(int column, int row) const {
    return menu_screen[(row - 1) * 160 + (column - 1) * 2 + 1];
  }

  // Where a light bar can lie: `width` cells from (column, row).
  struct BarPlace {
    int column, row, width;
  };
  // Which of the places (1-based) holds the lit bar, 0 when none does, after checking that each
  // place is wholly lit or wholly in the choice colour and that at most one is lit.
  int LitBar(std::span<const BarPlace> places) {
    int lit = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
      const BarPlace& place = places[k];
      const uint8_t colour = AttributeAt(machine.pc, place.column, place.row);
      for (int column = place.column; column < place.column + place.width; ++column) {
        EXPECT_EQ(AttributeAt(machine.pc, column, place.row), colour);
      }
      if (colour == kLightBarAttribute) {
        EXPECT_EQ(lit, 0) << "two bars lit";
        lit = static_cast<int>(k) + 1;
      } else {
        EXPECT_EQ(colour, kChoiceAttribute);
      }
    }
    return lit;
  }

  // Cells of page 0 that differ from the menu screen, outside row 20's bars.
  int ChangedCellsOutsideBars() {
    const auto page = machine.pc.VideoPage(0);
    int changed = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
      const bool bar_attribute = i / 160 == 19 && i % 2 == 1;
      if (!bar_attribute && page[i] != menu_screen[i]) ++changed;
    }
    return changed;
  }

  HeadlessPc machine;
  TextScreen screen{machine.pc};
  MenuState menu;
  ApplicationRecord record;
  ScreenBuffer menu_screen{};
};

}  // namespace omni::testing
