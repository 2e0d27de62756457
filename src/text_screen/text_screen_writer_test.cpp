#include "text_screen/text_screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/key_codes.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

using testing::AttributeAt;
using testing::ScreenRowText;

// A powered-on PC with a blank mode 3 screen and a known colour.
class TextScreenWriterTest : public ::testing::Test {
 protected:
  TextScreenWriterTest() {
    SetTextMode3();
    CurrentAttribute() = 0x1E;
  }
  testing::HeadlessPc machine;
};

TEST_F(TextScreenWriterTest, WriteAtCutsTheTextAtColumn80) {
  WriteAt(75, 1, "Ansi Artist");
  EXPECT_EQ(ScreenRowText(1).substr(74), "Ansi A");
  EXPECT_EQ(AttributeAt(80, 1), 0x1E);
  EXPECT_EQ(ScreenRowText(2), std::string(80, ' '));  // nothing ran on into the next row
  EXPECT_EQ(AttributeAt(1, 2), 0x07);
}

TEST_F(TextScreenWriterTest, WriteAtOutsideTheScreenOrOfNothingWritesNothing) {
  const std::vector<uint8_t> before(TextVideoMemory().begin(), TextVideoMemory().end());
  for (const auto& [column, row] : {std::pair{81, 1}, {1, 26}, {0, 1}, {1, 0}, {-3, 2}, {2, -1}}) {
    WriteAt(column, row, "x");
    WriteAtInPage(column, row, "x", 4000);
    SetCellAttributes(column, row, 3, 0x4F);
  }
  WriteAt(1, 1, "");
  EXPECT_TRUE(std::equal(before.begin(), before.end(), TextVideoMemory().begin()));
}

TEST_F(TextScreenWriterTest, SetCellAttributesStopsAtTheEndOfTheScreen) {
  SetCellAttributes(79, 25, 5, 0x4F);
  EXPECT_EQ(AttributeAt(79, 25), 0x4F);
  EXPECT_EQ(AttributeAt(80, 25), 0x4F);
  EXPECT_EQ(TextVideoMemory()[4001], 0x07);  // the first cell of page 1
}

TEST_F(TextScreenWriterTest, WriteAtInPageWritesIntoVideoPage1) {
  WriteAtInPage(80, 25, "ab", 4000);
  EXPECT_EQ(ScreenRowText(25, 4000)[79], 'a');
  EXPECT_EQ(AttributeAt(80, 25, 4000), 0x1E);
  EXPECT_EQ(ScreenRowText(25)[79], ' ');    // page 0 untouched
  EXPECT_EQ(TextVideoMemory()[8000], ' ');  // cut at column 80: nothing past page 1
  EXPECT_EQ(TextVideoMemory()[8001], 0x07);
}

TEST_F(TextScreenWriterTest, SetCellAttributesKeepsTheCharacters) {
  WriteAt(10, 20, "Artist");
  SetCellAttributes(9, 20, 8, 58);
  EXPECT_EQ(ScreenRowText(20).substr(8, 8), " Artist ");
  for (int column = 9; column <= 16; ++column) EXPECT_EQ(AttributeAt(column, 20), 58);
  EXPECT_EQ(AttributeAt(8, 20), 0x07);
  EXPECT_EQ(AttributeAt(17, 20), 0x07);
}

TEST(ParseNumber, ReadsSigned16BitDecimalsAndGivesZeroForAnythingElse) {
  const struct {
    const char* text;
    int16_t value;
  } cases[] = {{"08", 8}, {"99", 99}, {"-12", -12}, {"32767", 32767}, {"32768", 0},
               {"", 0},   {"1a", 0},  {"x1", 0},    {" 5", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(TextScreenWriterTest, WriteColourCodedHidesCodesAndKeepsTheLastColour) {
  WriteColourCoded(42, 12, "|08...............[ ]");
  EXPECT_EQ(ScreenRowText(12).substr(41, 19), "...............[ ] ");
  for (int column = 42; column <= 59; ++column) EXPECT_EQ(AttributeAt(column, 12), 8) << column;
  EXPECT_EQ(AttributeAt(60, 12), 0x07);
  EXPECT_EQ(CurrentAttribute(), 8);
}

TEST_F(TextScreenWriterTest, WriteColourCodedShowsBarsThatCarryNoCompleteCode) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"ab|7", "ab|7"},   // too near the end for a code
      {"|7x", "|7x"},     // a digit and a letter
      {"a|", "a|"},       // bar at the very end
      {"|1|07z", "|1z"},  // bar and one digit, then a real code
      {"||07y", "|y"},    // a bar, then a code
  };
  for (const auto& c : cases) {
    SetTextMode3();
    CurrentAttribute() = 0x1E;
    WriteColourCoded(1, 1, c.text);
    const std::string shown = c.shown;
    EXPECT_EQ(ScreenRowText(1).substr(0, shown.size() + 1), shown + ' ') << c.text;
  }
}

TEST_F(TextScreenWriterTest, WriteColourCodedDropsWhatReachesPastColumn80) {
  WriteColourCoded(78, 3, "|08abcd|07");
  EXPECT_EQ(ScreenRowText(3).substr(77), "abc");
  EXPECT_EQ(ScreenRowText(4)[0], ' ');
  EXPECT_EQ(CurrentAttribute(), 7);  // codes past the edge still count
}

TEST_F(TextScreenWriterTest, DrawBoxFramesAndBlanksItsInside) {
  for (int row = 1; row <= 25; ++row) WriteAt(1, row, std::string(80, '#'));
  MoveCursor(40, 20);
  DrawBox(22, 9, 6, 38);

  const std::string horizontals(38, '\xC4');
  EXPECT_EQ(ScreenRowText(9).substr(20, 42), "#\xDA" + horizontals + "\xBF#");
  for (int row = 10; row <= 15; ++row) {
    EXPECT_EQ(ScreenRowText(row).substr(20, 42), "#\xB3" + std::string(38, ' ') + "\xB3#") << row;
  }
  EXPECT_EQ(ScreenRowText(16).substr(20, 42), "#\xC0" + horizontals + "\xD9#");
  EXPECT_EQ(ScreenRowText(8), std::string(80, '#'));
  EXPECT_EQ(ScreenRowText(17), std::string(80, '#'));
  for (int row = 9; row <= 16; ++row) {
    for (int column = 22; column <= 61; ++column) ASSERT_EQ(AttributeAt(column, row), 8);
    EXPECT_EQ(AttributeAt(21, row), 0x1E);
    EXPECT_EQ(AttributeAt(62, row), 0x1E);
  }
  EXPECT_EQ(CursorPosition(), (CursorPos{1, 1}));
  EXPECT_EQ(CurrentAttribute(), 0x1E);
}

// Each case types `keys` and expects the command they read as, with the script used up.
struct KeyCase {
  const char* what;
  std::vector<KeyStroke> keys;
  uint8_t expected;
};

const KeyStroke kEnter = CharacterKey(ascii::kEnter);
const KeyStroke kEsc = CharacterKey(ascii::kEscape);
const KeyStroke kSpace = CharacterKey(ascii::kSpace);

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
    EXPECT_EQ(static_cast<int>(ReadMenuKey()), c.expected) << c.what;
    EXPECT_TRUE(machine.front_end.ScriptDone()) << c.what;
  }
}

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
    EXPECT_EQ(static_cast<int>(ReadListKey()), c.expected) << c.what;
    EXPECT_TRUE(machine.front_end.ScriptDone()) << c.what;
  }
}

TEST(WaitForKey, ConsumesTheKeyAndEverythingTypedAhead) {
  testing::HeadlessPc machine;
  machine.pc.keyboard().Push(CharacterKey('a'));
  machine.pc.keyboard().Push(ExtendedKey(scan::kF1));
  machine.pc.keyboard().Push(kEnter);
  WaitForKey();
  EXPECT_FALSE(machine.pc.keyboard().HasKey());
  EXPECT_LT(machine.pc.clock().Now(), 1'000'000);  // returned at once
}

TEST(WaitForKey, WaitsForAKeyToArrive) {
  testing::HeadlessPc machine;
  machine.front_end.Type(CharacterKey('q'), 300'000'000);
  WaitForKey();
  EXPECT_GE(machine.pc.clock().Now(), 300'000'000);
  EXPECT_FALSE(machine.pc.keyboard().HasKey());
  EXPECT_TRUE(machine.front_end.ScriptDone());
}

}  // namespace
}  // namespace omni
