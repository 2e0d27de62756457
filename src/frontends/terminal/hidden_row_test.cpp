#include "frontends/terminal/hidden_row.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

// A page of the form, as far as its rows' content goes: a logo, blank rows between its parts,
// fields, and the status row at the bottom.
constexpr std::array<int, kScreenRows> kFormPage = {
    0, 12, 60, 62, 50, 50, 48, 40, 30, 0, 20, 0, 80, 0, 0, 40, 40, 40, 40, 40, 40, 40, 40, 60, 30};

TEST(HiddenRow, TheLowestBlankRowAboveTheStatusRow) {
  EXPECT_EQ(RowToHide(kFormPage, 15, -1), 14);
  EXPECT_EQ(RowToHide(kFormPage, -1, -1), 14);
}

TEST(HiddenRow, NeverTheCursorsRow) {
  EXPECT_EQ(RowToHide(kFormPage, 14, -1), 13);
}

TEST(HiddenRow, StaysWhereItWasWhileThatShowsAsLittle) {
  EXPECT_EQ(RowToHide(kFormPage, 15, 9), 9);
  EXPECT_EQ(RowToHide(kFormPage, 9, 9), 14);    // the cursor came to it
  EXPECT_EQ(RowToHide(kFormPage, 15, 10), 14);  // it shows more than a blank row
}

TEST(HiddenRow, NeverTheStatusRowEvenWhenItIsBlank) {
  std::array<int, kScreenRows> full;
  full.fill(80);
  full[kScreenRows - 1] = 0;
  full[3] = 79;
  EXPECT_EQ(RowToHide(full, 3, kScreenRows - 1), 23);
  EXPECT_EQ(RowToHide(full, -1, -1), 3);
}

}  // namespace
}  // namespace omni
