/*
 * Drives SelectCategory with scripted keys on a copy of the menu screen. Each test checks where
 * the bar ends, which category is chosen, which division flags are left, and that no cell outside
 * the four bars changes. The fixture's Type queues keys for the emulated PC. When the script runs
 * out while a menu or dialog is still reading, KeyScriptExhausted is thrown, and the tests that
 * end inside a dialog expect it.
 */
#include "menu/category_menu.h"

#include <string>

#include "menu/menu_test_fixture.h"
#include "platform/process_exit.h"

namespace omni {
namespace {

using testing::AttributeAt;
using testing::DivisionFlags;
using testing::ScreenRowText;

class CategoryMenuTest : public testing::MenuTest {
 protected:
  // The category whose bar is lit, after checking that each bar is wholly lit or wholly in the
  // labels' colour (bars: columns 10-19, 21-34, 36-57, 59-70 of row 20).
  int LitCategory() {
    // These are the same places as kCategoryBars in category_menu.cpp, so the two tables must
    // change together.
    const BarPlace bars[] = {{10, 20, 10}, {21, 20, 14}, {36, 20, 22}, {59, 20, 12}};
    return LitBar(bars);
  }
};

TEST_F(CategoryMenuTest, ArrowsHomeAndEndMoveTheBarRoundTheRow) {
  // Left and Up wrap from Artist to Musician, and Right and Down wrap from Musician to Artist.
  // Down counts as a second Right, so Right then Down lands on Telecommunications (3). Keys that
  // are not menu keys leave the bar on Artist.
  const struct {
    const char* what;
    const char* keys;
    int category;
  } cases[] = {
      {"no move", "", 1},
      {"Left on Artist", "{Left}", 4},
      {"Up on Artist", "{Up}", 4},
      {"Right on Musician", "{End}{Right}", 1},
      {"Down on Musician", "{End}{Down}", 1},
      {"Home on Artist", "{Home}", 1},
      {"End on Musician", "{End}{End}", 4},
      {"End then Home", "{End}{Home}", 1},
      {"Right twice", "{Right}{Down}", 3},
      {"Right then Left", "{Right}{Left}", 1},
      {"letters, Tab, F1 ignored", "p{Tab}{F1}2", 1},
  };
  // Each case starts from a fresh screen and MenuState and ends with Esc, so SelectCategory
  // returns with quit_requested set.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    menu = MenuState{};
    Type(c.keys);
    Type("{Esc}");
    SelectCategory(screen, menu, record);
    EXPECT_TRUE(menu.quit_requested);
    EXPECT_EQ(menu.selected_category, c.category);
    EXPECT_EQ(LitCategory(), c.category);
    EXPECT_EQ(ChangedCellsOutsideBars(), 0);
  }
}

TEST_F(CategoryMenuTest, EnterAndSpaceBothChoose) {
  for (const std::string choose : {"{Enter}", "{Space}"}) {
    SCOPED_TRACE(choose);
    // Musician needs no check-list: the choice is confirmed at once.
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    menu = MenuState{};
    // From Artist, Left wraps to Musician, which returns at once with no division ticked.
    Type("{Left}" + choose);
    SelectCategory(screen, menu, record);
    EXPECT_FALSE(menu.quit_requested);
    EXPECT_EQ(menu.selected_category, category::kMusician);
    EXPECT_EQ(DivisionFlags(record), "000000000");
    EXPECT_EQ(ChangedCellsOutsideBars(), 0);

    // Programmer opens its check-list; ticking Loaders/Demos and Enter confirm it.
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    menu = MenuState{};
    // Right reaches Programmer. The choice opens its list with the bar on row 1, Space ticks
    // Loaders/Demos (division 4), and Enter accepts because a division is ticked.
    Type("{Right}" + choose + "{Space}{Enter}");
    SelectCategory(screen, menu, record);
    EXPECT_FALSE(menu.quit_requested);
    EXPECT_EQ(menu.selected_category, category::kProgrammer);
    EXPECT_EQ(DivisionFlags(record), "000100000");
    EXPECT_EQ(LitCategory(), category::kProgrammer);
    EXPECT_EQ(ChangedCellsOutsideBars(), 0);
  }
}

TEST_F(CategoryMenuTest, ACancelledCheckListLeavesTheMenuReadingOn) {
  // Two Rights reach Telecommunications, Space ticks Courier and Esc cancels. The menu then reads
  // again, clearing the flags before that read, and the script runs out.
  Type("{Right}{Right}{Enter}{Space}{Esc}");
  EXPECT_THROW(SelectCategory(screen, menu, record), KeyScriptExhausted);
  EXPECT_EQ(menu.checklist_state, kChecklistCancelled);
  EXPECT_FALSE(menu.quit_requested);
  EXPECT_EQ(DivisionFlags(record), "000000000");  // the tick of the cancelled list is gone
  EXPECT_EQ(LitCategory(), category::kTelecommunications);
  EXPECT_EQ(ChangedCellsOutsideBars(), 0);
}

TEST_F(CategoryMenuTest, ADialogOpensUntickedAfterEscAndAfterAConfirmedRun) {
  const struct {
    const char* what;
    std::string first_menu;  // keys of a first SelectCategory, if it returns
    const char* second_menu;
  } cases[] = {
      {"after Esc in the dialog", "", "{Enter}{Space}{Down}{Space}{Esc}{Enter}"},
      {"after a confirmed form run", "{Enter}{Space}{Down}{Space}{Enter}", "{Enter}"},
  };
  // In both cases the reopened Artist list must show blank tick cells on its four rows (12 to 15)
  // and leave the flags clear. After Esc the flags were cleared before the next menu key; after a
  // confirmed run, SelectCategory clears them again before its first key.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    if (!c.first_menu.empty()) {
      Type(c.first_menu);
      SelectCategory(screen, menu, record);
      EXPECT_EQ(DivisionFlags(record), "110000000");
    }
    Type(c.second_menu);
    EXPECT_THROW(SelectCategory(screen, menu, record),
                 KeyScriptExhausted);  // in the reopened dialog
    for (int row = 12; row <= 15; ++row) EXPECT_EQ(ScreenRowText(machine.pc, row)[57], ' ') << row;
    EXPECT_EQ(DivisionFlags(record), "000000000");
  }
}

TEST_F(CategoryMenuTest, EveryMenuKeyIsReadWithTheDivisionsCleared) {
  record.division_selected.fill(true);
  Type("{Esc}");
  SelectCategory(screen, menu, record);
  EXPECT_EQ(DivisionFlags(record), "000000000");
  EXPECT_TRUE(menu.quit_requested);
}

// Musician is chosen with End and Enter, then the screen is redrawn without any bar.
// SelectCategory must light the bar from menu.selected_category before it reads a key.
TEST_F(CategoryMenuTest, TheBarComesBackOnTheCategoryLastChosen) {
  Type("{End}{Enter}");
  SelectCategory(screen, menu, record);
  std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());  // the menu drawn afresh, no bar
  EXPECT_THROW(SelectCategory(screen, menu, record), KeyScriptExhausted);
  EXPECT_EQ(LitCategory(), category::kMusician);
}

}  // namespace
}  // namespace omni
