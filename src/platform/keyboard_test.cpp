/*
 * Tests the fifteen-key limit of the keyboard buffer and the PC's BIOS key services on a headless
 * PC whose front-end types scripted keys: an extended key read as 0 and then its scan code,
 * Ctrl-Break ending the process with code 255, and polling that lets emulated time run until a key
 * arrives.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/process_exit.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

TEST(Keyboard, HoldsFifteenKeysAndLosesTheSixteenth) {
  Keyboard keyboard;
  for (int i = 0; i < Keyboard::kCapacity; ++i) EXPECT_TRUE(keyboard.Push(CharacterKey('a' + i)));
  // Push finds count_ equal to kCapacity and drops the key; the fifteen held keys then pop in the
  // order they were pushed.
  EXPECT_FALSE(keyboard.Push(CharacterKey('z')));
  for (int i = 0; i < Keyboard::kCapacity; ++i) EXPECT_EQ(keyboard.Pop()->character, 'a' + i);
  EXPECT_FALSE(keyboard.Pop().has_value());
}

TEST(ReadKeyCode, GivesExtendedKeysAsZeroThenScanCode) {
  testing::HeadlessPc machine;
  machine.front_end.Type(ExtendedKey(scan::kPageUp));
  machine.front_end.Type(CharacterKey('a'));
  EXPECT_EQ(machine.pc.ReadKeyCode(), 0);
  EXPECT_EQ(machine.pc.ReadKeyCode(), scan::kPageUp);
  EXPECT_EQ(machine.pc.ReadKeyCode(), 'a');
  // Once the script has no key left, reading throws KeyScriptExhausted.
  EXPECT_THROW(machine.pc.ReadKeyCode(), KeyScriptExhausted);
}

TEST(ReadKeyCode, CtrlBreakWritesCaretCAndEndsWith255) {
  testing::HeadlessPc machine;
  machine.pc.SetTextMode3();
  machine.pc.MoveCursor(5, 25);
  machine.pc.keyboard().Push(CharacterKey('x'));
  machine.front_end.TypeBreak();
  EXPECT_TRUE(machine.pc.KeyWaiting());
  EXPECT_EQ(machine.pc.ReadKeyCode(), 'x');
  try {
    machine.pc.ReadKeyCode();
    FAIL() << "Ctrl-Break did not end the process";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  // The bottom row scrolled up after the line break: "^C" stands on row 24 now.
  EXPECT_EQ(testing::ScreenRowText(machine.pc, 24).substr(4, 2), "^C");
  // The carriage return took the cursor to column 1, and the line feed on row 25 scrolled the
  // screen instead of moving down.
  EXPECT_EQ(machine.pc.CursorPosition(), (CursorPos{1, 25}));
  EXPECT_FALSE(machine.pc.keyboard().HasKey());
}

TEST(KeyWaiting, PollingLetsTimeRunUntilTheNextKeyArrives) {
  testing::HeadlessPc machine;
  machine.front_end.Type(CharacterKey('q'), 200'000'000);
  int polls = 0;
  while (!machine.pc.KeyWaiting()) ++polls;
  EXPECT_LT(polls, 5);  // the second empty poll waits for the key instead of spinning
  EXPECT_GE(machine.pc.clock().Now(), 200'000'000);
  EXPECT_EQ(machine.pc.ReadKeyCode(), 'q');
}

}  // namespace
}  // namespace omni
