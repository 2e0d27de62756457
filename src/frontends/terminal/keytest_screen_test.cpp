/*
 * Drives RunKeyTest on a headless PC with scripted keys and reads the screen back afterwards;
 * RunToExit takes the exit code from the ProcessExit caught when the key test ends the process.
 */
#include "frontends/terminal/keytest_screen.h"

#include <gtest/gtest.h>

#include "platform/process_exit.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

std::string RowText(Pc& pc, int row) {
  std::string text = testing::ScreenRowText(pc, row);
  // Trims trailing spaces; on an all-blank row find_last_not_of returns npos, and npos + 1 wraps
  // to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

int RunToExit(Pc& pc) {
  try {
    RunKeyTest(pc);
  } catch (const ProcessExit& exit) {
    return exit.code;
  }
  ADD_FAILURE() << "the key test did not end the process";
  return -1;
}

TEST(KeyTest, EachKeyAddsItsCodesAtTheBottomAndEscTwiceLeaves) {
  testing::HeadlessPc machine;
  machine.front_end.Type(ExtendedKey(scan::kPageUp));
  machine.front_end.Type(CharacterKey('a'));
  machine.front_end.Type(CharacterKey(ascii::kEscape));
  machine.front_end.Type(ExtendedKey(scan::kAltD));
  machine.front_end.Type(CharacterKey(ascii::kEscape));
  machine.front_end.Type(CharacterKey(ascii::kEscape));
  EXPECT_EQ(RunToExit(machine.pc), 0);
  // Six keys give six lines, which fill the bottom rows 20 to 25, so row 19 stays blank.
  const char* expected[] = {"0 73", "97", "27", "0 32", "27", "27"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(RowText(machine.pc, 20 + i), expected[i]) << "row " << 20 + i;
  EXPECT_EQ(RowText(machine.pc, 19), "");
  EXPECT_EQ(RowText(machine.pc, 1), "omniapp key test");
  EXPECT_TRUE(machine.front_end.ScriptDone());
}

TEST(KeyTest, OldLinesScrollOffTheTop) {
  testing::HeadlessPc machine;
  for (int i = 0; i < 30; ++i) machine.front_end.Type(CharacterKey('A' + i % 26));
  machine.front_end.Type(CharacterKey(ascii::kEscape));
  machine.front_end.Type(CharacterKey(ascii::kEscape));
  EXPECT_EQ(RunToExit(machine.pc), 0);
  EXPECT_EQ(RowText(machine.pc, 4), std::string(80, '\xC4'));  // the rule under the heading stays
  EXPECT_EQ(RowText(machine.pc, 5),
            std::to_string('A' + 11));  // the 12th key of 32 tops the 21 rows
  // Row 23 holds the 30th line, from i = 29, with the two Esc lines below it on rows 24 and 25.
  EXPECT_EQ(RowText(machine.pc, 23), std::to_string('A' + 29 % 26));
}

}  // namespace
}  // namespace omni
