/*
 * Runs ReadMenuKey and ReadListKey on a fresh headless PC for each case. Each case types its keys
 * and compares the command read, as a number, with the expected value.
 */
#include "menu/menu_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/key_codes.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

// Each case types `keys` and expects the command they read as, with the script used up.
struct KeyCase {
  const char* what;
  std::vector<KeyStroke> keys;
  uint8_t expected;
};

const KeyStroke kEnter = CharacterKey(ascii::kEnter);
const KeyStroke kEsc = CharacterKey(ascii::kEscape);
const KeyStroke kSpace = CharacterKey(ascii::kSpace);

// On the menu Space reads as the same command as Enter, and Left and Right move like Up and Down.
TEST(ReadMenuKey, DecodesTheMenuKeysAndIgnoresTheRest) {
  const KeyCase cases[] = {
      {"Enter", {kEnter}, 255},
      {"Space", {kSpace}, 255},
      {"Esc", {kEsc}, 0},
      {"Up", {ExtendedKey(scan::kUp)}, 1},
      {"Left", {ExtendedKey(scan::kLeft)}, 1},
      {"Down", {ExtendedKey(scan::kDown)}, 2},
      {"Right", {ExtendedKey(scan::kRight)}, 2},
      {"Home", {ExtendedKey(scan::kHome)}, 3},
      {"End", {ExtendedKey(scan::kEnd)}, 4},
      {"letter, digit, Tab",
       {CharacterKey('a'), CharacterKey('7'), CharacterKey(ascii::kTab), kEsc},
       0},
      {"function keys, PgDn, Alt+D",
       {ExtendedKey(scan::kF1), ExtendedKey(scan::kF10), ExtendedKey(scan::kPageDown),
        ExtendedKey(scan::kAltD), kEsc},
       0},
  };
  for (const auto& c : cases) {
    testing::HeadlessPc machine;
    for (KeyStroke key : c.keys) machine.front_end.Type(key);
    EXPECT_EQ(static_cast<int>(ReadMenuKey(machine.pc)), c.expected) << c.what;
    // Cases that end with Esc or Space put the ignored keys first; an empty script then shows each
    // one was read and skipped, not left waiting.
    EXPECT_TRUE(machine.front_end.ScriptDone()) << c.what;
  }
}

// In a list Space is a command of its own, 253, and Left and Right are read and ignored.
TEST(ReadListKey, DecodesTheListKeysAndIgnoresLeftAndRight) {
  const KeyCase cases[] = {
      {"Enter", {kEnter}, 255},
      {"Space", {kSpace}, 253},
      {"Esc", {kEsc}, 0},
      {"Up", {ExtendedKey(scan::kUp)}, 1},
      {"Down", {ExtendedKey(scan::kDown)}, 2},
      {"Home", {ExtendedKey(scan::kHome)}, 3},
      {"End", {ExtendedKey(scan::kEnd)}, 4},
      {"Left, Right", {ExtendedKey(scan::kLeft), ExtendedKey(scan::kRight), kEsc}, 0},
      {"letter, F2, Alt+D",
       {CharacterKey('x'), ExtendedKey(scan::kF2), ExtendedKey(scan::kAltD), kSpace},
       253},
  };
  for (const auto& c : cases) {
    testing::HeadlessPc machine;
    for (KeyStroke key : c.keys) machine.front_end.Type(key);
    EXPECT_EQ(static_cast<int>(ReadListKey(machine.pc)), c.expected) << c.what;
    EXPECT_TRUE(machine.front_end.ScriptDone()) << c.what;
  }
}

}  // namespace
}  // namespace omni
