/*
 * Checks that clearing a record empties answers on the main page, in the nested division pages and
 * in the essay, and sets `sysop` false, while the division flags stay exactly as they were.
 */
#include "record/application_record.h"

#include <gtest/gtest.h>

#include <string>

namespace omni {
namespace {

TEST(ClearApplication, EmptiesEveryAnswerAndKeepsTheDivisionFlags) {
  ApplicationRecord record;
  record.division_selected[4] = true;
  record.division_selected[9] = true;
  record.handle = "Zed";
  // Filled to capacity (255 here, 78 for the essay line) so clearing has to empty a full text.
  record.voice_phone = std::string(255, '5');
  record.sysop = true;
  record.ansi.comments[3] = "last comment line";
  record.telecom.experience[0] = "some";
  record.essay_lines[14] = std::string(78, 'e');

  ClearApplication(record);

  EXPECT_TRUE(record.handle.empty());
  EXPECT_TRUE(record.voice_phone.empty());
  EXPECT_FALSE(record.sysop);
  EXPECT_TRUE(record.ansi.comments[3].empty());
  EXPECT_TRUE(record.telecom.experience[0].empty());
  EXPECT_TRUE(record.essay_lines[14].empty());
  // Entry 0 is unused, so only flags 1-9 are compared.
  for (int k = 1; k <= kDivisionCount; ++k) {
    EXPECT_EQ(record.division_selected[k], k == 4 || k == 9) << k;
  }
}

}  // namespace
}  // namespace omni
