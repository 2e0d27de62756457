/*
 * Tests TextScreen on a HeadlessPc. Each fixture test starts from text mode 3, whose blank cells
 * read back as spaces in attribute 0x07, and writes in 0x1E so that changed cells stand out. Rows
 * and attributes are checked through ScreenRowText and AttributeAt. The key tests either queue
 * keys on the keyboard or have the front end type them.
 */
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
    machine.pc.SetTextMode3();
    screen.CurrentAttribute() = 0x1E;
  }
  testing::HeadlessPc machine;
  TextScreen screen{machine.pc};
};

TEST_F(TextScreenWriterTest, WriteAtCutsTheTextAtColumn80) {
  screen.WriteAt(75, 1, "Ansi Artist");
  // From column 75 only six of the eleven characters fit, ending at column 80.
  EXPECT_EQ(ScreenRowText(machine.pc, 1).substr(74), "Ansi A");
  EXPECT_EQ(AttributeAt(machine.pc, 80, 1), 0x1E);
  EXPECT_EQ(ScreenRowText(machine.pc, 2),
            std::string(80, ' '));  // nothing ran on into the next row
  EXPECT_EQ(AttributeAt(machine.pc, 1, 2), 0x07);
}

TEST_F(TextScreenWriterTest, WriteAtOutsideTheScreenOrOfNothingWritesNothing) {
  // Copies all of video memory, so any write anywhere, including one into page 1 through the
  // 4000-byte offset, would show up.
  const std::vector<uint8_t> before(machine.pc.TextVideoMemory().begin(),
                                    machine.pc.TextVideoMemory().end());
  // Each pair lies just off the screen on one side: past column 80, past row 25, or at or below
  // zero.
  for (const auto& [column, row] : {std::pair{81, 1}, {1, 26}, {0, 1}, {1, 0}, {-3, 2}, {2, -1}}) {
    screen.WriteAt(column, row, "x");
    screen.WriteAtInPage(column, row, "x", 4000);
    screen.SetCellAttributes(column, row, 3, 0x4F);
  }
  screen.WriteAt(1, 1, "");
  EXPECT_TRUE(std::equal(before.begin(), before.end(), machine.pc.TextVideoMemory().begin()));
}

TEST_F(TextScreenWriterTest, SetCellAttributesStopsAtTheEndOfTheScreen) {
  // Only two cells remain from (79, 25), so three of the five asked for are not set.
  screen.SetCellAttributes(79, 25, 5, 0x4F);
  EXPECT_EQ(AttributeAt(machine.pc, 79, 25), 0x4F);
  EXPECT_EQ(AttributeAt(machine.pc, 80, 25), 0x4F);
  // Byte 4001 is the attribute of page 1's first cell, just past page 0's 4000 bytes.
  EXPECT_EQ(machine.pc.TextVideoMemory()[4001], 0x07);  // the first cell of page 1
}

TEST_F(TextScreenWriterTest, WriteAtInPageWritesIntoVideoPage1) {
  screen.WriteAtInPage(80, 25, "ab", 4000);
  EXPECT_EQ(ScreenRowText(machine.pc, 25, 4000)[79], 'a');
  EXPECT_EQ(AttributeAt(machine.pc, 80, 25, 4000), 0x1E);
  EXPECT_EQ(ScreenRowText(machine.pc, 25)[79], ' ');   // page 0 untouched
  // 'a' lands at 4000 + 3998 = 7998. Byte 8000 is where 'b' would go, so its blank shows that the
  // cut at column 80 held on page 1.
  EXPECT_EQ(machine.pc.TextVideoMemory()[8000], ' ');  // cut at column 80: nothing past page 1
  EXPECT_EQ(machine.pc.TextVideoMemory()[8001], 0x07);
}

TEST_F(TextScreenWriterTest, SetCellAttributesKeepsTheCharacters) {
  screen.WriteAt(10, 20, "Artist");
  // Eight cells from column 9 cover the word and one blank on each side of it.
  screen.SetCellAttributes(9, 20, 8, 58);
  EXPECT_EQ(ScreenRowText(machine.pc, 20).substr(8, 8), " Artist ");
  for (int column = 9; column <= 16; ++column) EXPECT_EQ(AttributeAt(machine.pc, column, 20), 58);
  EXPECT_EQ(AttributeAt(machine.pc, 8, 20), 0x07);
  EXPECT_EQ(AttributeAt(machine.pc, 17, 20), 0x07);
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
  // The code sets attribute 8 before the first character, so all 18 shown cells, columns 42 to 59,
  // take it.
  screen.WriteColourCoded(42, 12, "|08...............[ ]");
  EXPECT_EQ(ScreenRowText(machine.pc, 12).substr(41, 19), "...............[ ] ");
  for (int column = 42; column <= 59; ++column)
    EXPECT_EQ(AttributeAt(machine.pc, column, 12), 8) << column;
  EXPECT_EQ(AttributeAt(machine.pc, 60, 12), 0x07);
  EXPECT_EQ(screen.CurrentAttribute(), 8);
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
  // Each case starts from a fresh mode 3 screen, so a longer earlier text cannot show through.
  for (const auto& c : cases) {
    machine.pc.SetTextMode3();
    screen.CurrentAttribute() = 0x1E;
    screen.WriteColourCoded(1, 1, c.text);
    const std::string shown = c.shown;
    EXPECT_EQ(ScreenRowText(machine.pc, 1).substr(0, shown.size() + 1), shown + ' ') << c.text;
  }
}

TEST_F(TextScreenWriterTest, WriteColourCodedDropsWhatReachesPastColumn80) {
  // From column 78 only a, b and c fit and d is dropped, yet the closing |07 still sets the
  // attribute.
  screen.WriteColourCoded(78, 3, "|08abcd|07");
  EXPECT_EQ(ScreenRowText(machine.pc, 3).substr(77), "abc");
  EXPECT_EQ(ScreenRowText(machine.pc, 4)[0], ' ');
  EXPECT_EQ(screen.CurrentAttribute(), 7);  // codes past the edge still count
}

TEST_F(TextScreenWriterTest, DrawBoxFramesAndBlanksItsInside) {
  // Fills the screen with '#' in 0x1E so that the box's edges and blanked inside can be told from
  // what surrounds them.
  for (int row = 1; row <= 25; ++row) screen.WriteAt(1, row, std::string(80, '#'));
  // The cursor is moved away first, so DrawBox's return of the cursor to (1, 1) can be seen.
  machine.pc.MoveCursor(40, 20);
  // With 6 inner rows and 38 inner columns, the box from (22, 9) spans rows 9 to 16 and columns 22
  // to 61.
  screen.DrawBox(22, 9, 6, 38);

  const std::string horizontals(38, '\xC4');
  EXPECT_EQ(ScreenRowText(machine.pc, 9).substr(20, 42), "#\xDA" + horizontals + "\xBF#");
  for (int row = 10; row <= 15; ++row) {
    EXPECT_EQ(ScreenRowText(machine.pc, row).substr(20, 42),
              "#\xB3" + std::string(38, ' ') + "\xB3#")
        << row;
  }
  EXPECT_EQ(ScreenRowText(machine.pc, 16).substr(20, 42), "#\xC0" + horizontals + "\xD9#");
  EXPECT_EQ(ScreenRowText(machine.pc, 8), std::string(80, '#'));
  EXPECT_EQ(ScreenRowText(machine.pc, 17), std::string(80, '#'));
  for (int row = 9; row <= 16; ++row) {
    for (int column = 22; column <= 61; ++column)
      ASSERT_EQ(AttributeAt(machine.pc, column, row), 8);
    EXPECT_EQ(AttributeAt(machine.pc, 21, row), 0x1E);
    EXPECT_EQ(AttributeAt(machine.pc, 62, row), 0x1E);
  }
  EXPECT_EQ(machine.pc.CursorPosition(), (CursorPos{1, 1}));
  EXPECT_EQ(screen.CurrentAttribute(), 0x1E);
}

TEST(WaitForKey, ConsumesTheKeyAndEverythingTypedAhead) {
  testing::HeadlessPc machine;
  TextScreen screen(machine.pc);
  machine.pc.keyboard().Push(CharacterKey('a'));
  machine.pc.keyboard().Push(ExtendedKey(scan::kF1));
  machine.pc.keyboard().Push(CharacterKey(ascii::kEnter));
  screen.WaitForKey();
  EXPECT_FALSE(machine.pc.keyboard().HasKey());
  // A clock still under 1,000,000 shows WaitForKey did not wait while keys were already queued.
  EXPECT_LT(machine.pc.clock().Now(), 1'000'000);  // returned at once
}

TEST(WaitForKey, WaitsForAKeyToArrive) {
  testing::HeadlessPc machine;
  TextScreen screen(machine.pc);
  // The key is typed only at clock time 300,000,000, so a return no earlier than that shows the
  // wait held until the key came.
  machine.front_end.Type(CharacterKey('q'), 300'000'000);
  screen.WaitForKey();
  EXPECT_GE(machine.pc.clock().Now(), 300'000'000);
  EXPECT_FALSE(machine.pc.keyboard().HasKey());
  EXPECT_TRUE(machine.front_end.ScriptDone());
}

}  // namespace
}  // namespace omni
