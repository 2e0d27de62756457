/*
 * Checks RunChecklist and AsciiInviteNotice on the MenuTest fixture's patterned page 0. Each test
 * types a key script; once the script runs out, the next key read throws KeyScriptExhausted, which
 * leaves the dialog open so its cells can be checked. Finished dialogs are checked through their
 * return value, menu.checklist_state, the record's division flags and page 0 coming back equal to
 * menu_screen. ScreenRowText is indexed from 0, so index 21 is column 22, while AttributeAt takes
 * 1-based columns and rows.
 */
#include "menu/division_checklist.h"

#include <string>
#include <vector>

#include "menu/menu_test_fixture.h"
#include "platform/process_exit.h"

namespace omni {
namespace {

using testing::AttributeAt;
using testing::DivisionFlags;
using testing::ScreenRowText;

using ChecklistTest = testing::MenuTest;

// The top and bottom edges and the rule row are each 40 cells, an end cell, 38 fill cells and an
// end cell, spanning columns 22-61.
const std::string kTop = "\xDA" + std::string(38, '\xC4') + "\xBF";
const std::string kBottom = "\xC0" + std::string(38, '\xC4') + "\xD9";
const std::string kHelp = "\xB3 [\x18\x19], [Space] selects, [CR] applies. \xB3";
const std::string kRuleRow = "\xB3" + std::string(38, '-') + "\xB3";

// Each dialog as it opens, columns 22-61 from row 9 down.
struct DialogPicture {
  uint8_t category;
  std::vector<std::string> rows;
};

// Artist has four items, Programmer three and Telecommunications two, so the dialogs are 8, 7 and
// 6 rows tall and end on rows 16, 15 and 14.
const std::vector<DialogPicture> kDialogs = {
    {1,
     {kTop, kHelp, kRuleRow, "\xB3  Ansi Artist      ...............[ ] \xB3",
      "\xB3  RIPscrip Artist  ...............[ ] \xB3",
      "\xB3  VGA Artist       ...............[ ] \xB3",
      "\xB3  ASCII Artist     ...............[ ] \xB3", kBottom}},
    {2,
     {kTop, kHelp, kRuleRow, "\xB3  Loaders/Demos      .............[ ] \xB3",
      "\xB3  Apps/Utils         .............[ ] \xB3",
      "\xB3  BBS Mods (OMNiUM)  .............[ ] \xB3", kBottom}},
    {3,
     {kTop, kHelp, kRuleRow, "\xB3  Courier  .......................[ ] \xB3",
      "\xB3  Telecom  .......................[ ] \xB3", kBottom}},
};

// The help line's colours, columns 23-60.
const std::string kHelpColours = "88778888777778888888888887788888888888";

TEST_F(ChecklistTest, EachDialogOpensAsDrawn) {
  for (const DialogPicture& dialog : kDialogs) {
    SCOPED_TRACE(static_cast<int>(dialog.category));
    // Page 0 is reset to the menu for each dialog, since the previous dialog was left open when
    // its script ran out.
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    EXPECT_THROW(RunChecklist(screen, menu, record, dialog.category),
                 KeyScriptExhausted);  // open, waiting for a key

    const int last_row = 9 + static_cast<int>(dialog.rows.size()) - 1;
    for (int row = 9; row <= last_row; ++row) {
      EXPECT_EQ(ScreenRowText(machine.pc, row).substr(21, 40), dialog.rows[row - 9])
          << "row " << row;
      // Columns 21 and 62, just outside the dialog, must still hold the menu's characters.
      EXPECT_EQ(ScreenRowText(machine.pc, row)[20], MenuCharAt(21, row));
      EXPECT_EQ(ScreenRowText(machine.pc, row)[61], MenuCharAt(62, row));
    }
    // The row under the bottom edge is untouched.
    EXPECT_EQ(ScreenRowText(machine.pc, last_row + 1), MenuRowText(last_row + 1));
    for (int column = 23; column <= 60; ++column) {
      // Each digit of kHelpColours is one cell's attribute, with column 23 taking the first digit;
      // subtracting '0' turns the digit into the attribute.
      EXPECT_EQ(AttributeAt(machine.pc, column, 10), kHelpColours[column - 23] - '0')
          << "column " << column;
      EXPECT_EQ(AttributeAt(machine.pc, column, 11), 8);
    }
    for (int row = 12; row < last_row; ++row) {
      // Index d of a row string is column 22 + d, and an item ends two cells before its first dot,
      // so its last cell is d + 20. For Ansi Artist the first dot is at index 20: the item covers
      // columns 24-40, column 41 is the gap and the dots start at 42.
      const int item_end = dialog.rows[row - 9].find('.') + 20;  // the last cell of the item
      for (int column = 24; column <= item_end; ++column) {
        // Only the first item, on row 12, carries the bar when the dialog opens.
        EXPECT_EQ(AttributeAt(machine.pc, column, row),
                  row == 12 ? kLightBarAttribute : kChoiceAttribute);
      }
      EXPECT_EQ(AttributeAt(machine.pc, item_end + 1, row), 8);
      for (int column = item_end + 2; column <= 59; ++column) {
        // Column 58 is the tick cell between the brackets; the dots and brackets around it stay in
        // attribute 8.
        EXPECT_EQ(AttributeAt(machine.pc, column, row), column == 58 ? 7 : 8)
            << row << ' ' << column;
      }
    }
    // The top and bottom edges, corner cells included, are attribute 8.
    for (int column = 22; column <= 61; ++column) {
      EXPECT_EQ(AttributeAt(machine.pc, column, 9), 8);
      EXPECT_EQ(AttributeAt(machine.pc, column, last_row), 8);
    }
  }
}

TEST_F(ChecklistTest, SpaceTicksAndUnticksTheRowUnderTheBar) {
  const struct {
    uint8_t category;
    const char* keys;
    std::string ticks;  // column 58 of each row
    // The 1-based item under the bar once the keys are read.
    int bar_row;
  } cases[] = {
      {1, "{Down}{Space}", " X  ", 2},
      {1, "{Space}{Down}{Down}{Space}", "X X ", 3},
      {1, "{Space}{Space}", "    ", 1},
      {2, "{Up}{Space}", "  X", 3},
      {2, "{End}{Space}{Home}{Space}{Down}", "X X", 2},
      {3, "{Down}{Space}{Down}{Space}", "XX", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ticks \"" + c.ticks + "\" in category " + std::to_string(c.category));
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    // The record is shared across cases, so it is cleared to keep one case's ticks out of the
    // next.
    record.division_selected.fill(false);
    Type(c.keys);
    EXPECT_THROW(RunChecklist(screen, menu, record, c.category), KeyScriptExhausted);
    std::string ticks;
    for (int row = 12; row < 12 + static_cast<int>(c.ticks.size()); ++row) {
      // Index 57 is column 58, the tick cell: a ticked row reads 'X' and an unticked one a space.
      ticks += ScreenRowText(machine.pc, row)[57];
      EXPECT_EQ(AttributeAt(machine.pc, 58, row), 7);
      // Row 11 + bar_row holds the bar. For example, Up from the first Programmer item wraps to
      // item 3, which is row 14.
      EXPECT_EQ(AttributeAt(machine.pc, 24, row),
                row == 11 + c.bar_row ? kLightBarAttribute : kChoiceAttribute);
    }
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST_F(ChecklistTest, EnterAcceptsWhatIsTickedAndEscOrNothingTickedCancels) {
  const struct {
    const char* what;
    uint8_t category;
    const char* keys;
    bool accepted;
    // The record's flags, one digit each, as DivisionFlags prints them. The cases show flags 0-2
    // for Ansi, RIPscrip and VGA Artist, flags 3-5 for the Programmer items and flags 6-7 for
    // Courier and Telecom.
    std::string divisions;
  } cases[] = {
      {"Enter with nothing ticked", 1, "{Enter}", false, "000000000"},
      {"Ansi ticked and unticked", 1, "{Space}{Space}{Enter}", false, "000000000"},
      {"Enter does not tick its row", 1, "{End}{Up}{Space}{Home}{Enter}", true, "001000000"},
      {"Enter on ASCII Artist", 1, "{Down}{Space}{End}{Enter}", true, "010000000"},
      {"all three artists", 1, "{Space}{Down}{Space}{Down}{Space}{Enter}", true, "111000000"},
      {"Esc after ticks", 1, "{Space}{Down}{Space}{Esc}", false, "110000000"},
      {"BBS Mods", 2, "{Up}{Space}{Enter}", true, "000001000"},
      {"Left and Right ignored", 2, "{Left}{Right}{Space}{Enter}", true, "000100000"},
      {"Courier and Telecom", 3, "{Down}{Space}{Down}{Space}{Enter}", true, "000000110"},
      {"Telecom", 3, "{End}{Space}{Enter}", true, "000000010"},
      {"Esc on Telecom", 3, "{Esc}", false, "000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ranges::copy(menu_screen, machine.pc.VideoPage(0).begin());
    record.division_selected.fill(false);
    Type(c.keys);
    // Every case ends on Enter or Esc, so RunChecklist returns instead of throwing.
    EXPECT_EQ(RunChecklist(screen, menu, record, c.category), c.accepted);
    EXPECT_EQ(menu.checklist_state, c.accepted ? kChecklistAccepted : kChecklistCancelled);
    // Esc leaves in the record whatever was ticked before it, as the "Esc after ticks" case shows,
    // even though the result is cancelled.
    EXPECT_EQ(DivisionFlags(record), c.divisions);
    // Accepted or not, page 0 must be exactly the menu again.
    EXPECT_TRUE(std::ranges::equal(machine.pc.VideoPage(0), menu_screen)) << "the menu is not back";
  }
}

TEST_F(ChecklistTest, SpaceOnAsciiArtistShowsTheInviteNotice) {
  // End puts the bar on ASCII Artist, and Space there opens the notice instead of ticking the row.
  Type("{End}{Space}");
  EXPECT_THROW(RunChecklist(screen, menu, record, category::kArtist),
               KeyScriptExhausted);  // waiting on the notice

  // The notice's box spans columns 5-74 on rows 11-13, lying over both the menu and the dialog.
  EXPECT_EQ(ScreenRowText(machine.pc, 11).substr(4, 70), "\xDA" + std::string(68, '\xC4') + "\xBF");
  EXPECT_EQ(ScreenRowText(machine.pc, 12).substr(4, 70),
            "\xB3 The OMNi Productions (tm) ASCII Division is currently INVITE ONLY. \xB3");
  EXPECT_EQ(ScreenRowText(machine.pc, 13).substr(4, 70), "\xC0" + std::string(68, '\xC4') + "\xD9");
  // The text cells, columns 7-72, are attribute 7; the border cells on either side are attribute
  // 8.
  for (int column = 7; column <= 72; ++column) EXPECT_EQ(AttributeAt(machine.pc, column, 12), 7);
  EXPECT_EQ(AttributeAt(machine.pc, 6, 12), 8);
  EXPECT_EQ(AttributeAt(machine.pc, 73, 12), 8);
  // Page 1 keeps the dialog, with the bar on ASCII Artist.
  EXPECT_EQ(ScreenRowText(machine.pc, 15, 4000).substr(21, 40), kDialogs[0].rows[6]);
  // The last argument, 4000, is the byte offset of page 1: 80 by 25 cells of two bytes each. Row
  // 15 is the fourth item.
  EXPECT_EQ(AttributeAt(machine.pc, 24, 15, 4000), kLightBarAttribute);
}

TEST_F(ChecklistTest, TheNextKeyClosesTheNoticeWithWhatWasTypedAhead) {
  // The 'a' is the key that closes the notice.
  Type("{End}{Space}a");
  machine.front_end.Type(ExtendedKey(scan::kDown), 0);  // typed with the key closing the notice
  EXPECT_THROW(RunChecklist(screen, menu, record, category::kArtist), KeyScriptExhausted);

  // After the notice closes, page 0 shows the whole Artist dialog again, rows 9-16.
  for (int row = 9; row <= 16; ++row) {
    EXPECT_EQ(ScreenRowText(machine.pc, row).substr(21, 40), kDialogs[0].rows[row - 9])
        << "row " << row;
  }
  // Cells left of the dialog that the notice covered get the menu's characters and attributes
  // back.
  for (int column = 5; column <= 21; ++column) {
    EXPECT_EQ(ScreenRowText(machine.pc, 11)[column - 1], MenuCharAt(column, 11));
    EXPECT_EQ(AttributeAt(machine.pc, column, 12), MenuAttributeAt(column, 12));
  }
  EXPECT_EQ(AttributeAt(machine.pc, 24, 15), kLightBarAttribute);  // the Down went with the notice
  // Space on ASCII Artist ticks nothing.
  EXPECT_EQ(DivisionFlags(record), "000000000");
}

TEST_F(ChecklistTest, TheListGoesOnFromAsciiArtistAfterTheNotice) {
  // Esc closes only the notice, not the list. The bar is still on ASCII Artist, so Up reaches VGA
  // Artist, which Space ticks.
  Type("{End}{Space}{Esc}{Up}{Space}{Enter}");
  EXPECT_TRUE(RunChecklist(screen, menu, record, category::kArtist));
  // Only VGA Artist's flag, the third, is set.
  EXPECT_EQ(DivisionFlags(record), "001000000");
}

}  // namespace
}  // namespace omni
