/*
 * Tests ChooseFromList with three items of different widths, drawn from column 30, row 5, on the
 * MenuTest fixture's patterned screen. BarRow finds the lit item through LitBar, which checks that
 * each item is wholly lit or wholly in the choice colour. BarRow also checks that the cell after
 * each item keeps the menu's attribute. Every key case starts with the bar on item 2 and checks
 * the returned code, where the bar ends, and that the writer's attribute comes back.
 */
#include "menu/light_bar_list.h"

#include <array>
#include <string>
#include <vector>

#include "menu/menu_test_fixture.h"
#include "platform/process_exit.h"

namespace omni {
namespace {

using testing::AttributeAt;
using testing::ScreenRowText;

constexpr std::array<std::string_view, 3> kItems = {" First ", " Second item ", " 3 "};
constexpr int kColumn = 30, kRow = 5;

class ChooseFromListTest : public testing::MenuTest {
 protected:
  // The row whose item is under the bar, after checking every item's colours.
  int BarRow() {
    std::vector<BarPlace> items;
    for (int k = 1; k <= 3; ++k) {
      const int width = static_cast<int>(kItems[k - 1].size());
      items.push_back({kColumn, kRow + k - 1, width});
      // The bar is as wide as the item's text: the cell after it is as it was.
      EXPECT_EQ(AttributeAt(machine.pc, kColumn + width, kRow + k - 1),
                MenuAttributeAt(kColumn + width, kRow + k - 1));
    }
    return LitBar(items);
  }
};

TEST_F(ChooseFromListTest, KeysMoveTheBarAndEndTheListWithTheirCode) {
  const struct {
    const char* what;
    const char* keys;
    int code;
  } cases[] = {
      {"Enter", "{Enter}", 2},
      {"Esc", "{Esc}", 22},
      {"Space", "{Space}", 52},
      {"Up", "{Up}{Enter}", 1},
      {"Up past the first", "{Up}{Up}{Space}", 53},
      {"Down past the last", "{Down}{Down}{Esc}", 21},
      {"Home", "{Home}{Enter}", 1},
      {"End", "{End}{Enter}", 3},
      {"Left and Right do nothing", "{Left}{Right}{Enter}", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    Type(c.keys);
    // An attribute unlike either list colour shows whether the list restores it.
    screen.CurrentAttribute() = 0x4F;
    EXPECT_EQ(ChooseFromList(screen, kColumn, kRow, 2, kItems), c.code);
    EXPECT_EQ(screen.CurrentAttribute(), 0x4F);
    // The code modulo 10 is the item, because the Esc and Space offsets are multiples of 10 and
    // there are only three items; for example, 53 gives item 3.
    EXPECT_EQ(BarRow(), c.code % 10);  // the bar stays on the item chosen
    // Moving the bar changes only colours; the item's text stays.
    EXPECT_EQ(ScreenRowText(machine.pc, kRow + 1).substr(kColumn - 1, 13), " Second item ");
  }
}

TEST_F(ChooseFromListTest, ShowsTheItemsWithTheBarOnTheInitialOne) {
  // With no keys typed, the list throws on its first key read and leaves its opening picture on
  // the screen.
  EXPECT_THROW(ChooseFromList(screen, kColumn, kRow, 3, kItems), KeyScriptExhausted);
  EXPECT_EQ(BarRow(), 3);
  // The cells on both sides of the first item keep the menu's characters.
  EXPECT_EQ(ScreenRowText(machine.pc, kRow).substr(kColumn - 2, 9),
            MenuCharAt(kColumn - 1, kRow) + std::string(" First ") + MenuCharAt(kColumn + 7, kRow));
  EXPECT_EQ(ScreenRowText(machine.pc, kRow + 2).substr(kColumn - 1, 3), " 3 ");
}

TEST_F(ChooseFromListTest, AnItemLongerThanTheRowIsCutAt80Characters) {
  const std::string long_item(90, '*');
  const std::array<std::string_view, 1> items = {long_item};
  Type("{Enter}");
  // A 90-character item at column 1 fills the whole row once it is cut to 80.
  EXPECT_EQ(ChooseFromList(screen, 1, 3, 1, items), 1);
  EXPECT_EQ(ScreenRowText(machine.pc, 3), std::string(80, '*'));
  EXPECT_EQ(AttributeAt(machine.pc, 80, 3), kLightBarAttribute);
  EXPECT_EQ(AttributeAt(machine.pc, 1, 4), MenuAttributeAt(1, 4));  // the bar stops at column 80
}

}  // namespace
}  // namespace omni
