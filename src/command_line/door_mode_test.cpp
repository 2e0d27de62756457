/*
 * Checks that FillCallerNames fills only empty name fields, leaving typed answers as they are.
 */
#include "command_line/door_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace omni {
namespace {

TEST(DoorMode, CallersNamesFillTheEmptyNameFields) {
  ApplicationRecord record;
  record.real_name = "Typed Already";
  FillCallerNames({.alias = "Spectre", .real_name = "Anna Kowalski", .minutes_left = 30}, record);
  EXPECT_EQ(record.handle, "Spectre");
  EXPECT_EQ(record.real_name, "Typed Already");
  // As long as the fields take, no longer.
  ApplicationRecord empty;
  // A 70-character alias leaves 50 in the handle, the field's length; an empty real name leaves
  // the field empty.
  FillCallerNames({.alias = std::string(70, 'a'), .real_name = "", .minutes_left = {}}, empty);
  EXPECT_EQ(empty.handle, std::string(50, 'a'));
  EXPECT_EQ(empty.real_name, "");
}

}  // namespace
}  // namespace omni
