#include "shell/program_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/palette.h"
#include "menu/menu_state.h"
#include "platform/dos_prompt.h"
#include "platform/process_exit.h"
#include "platform/vga_ports.h"
#include "record/application_record.h"
#include "record/division_flags_test_support.h"
#include "screens/screen_images.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/key_notation.h"
#include "testing/program/whole_program.h"
#include "text_screen/screen_buffers.h"
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

using testing::DivisionFlags;
using testing::RunOmniAppToExit;
using testing::RunWholeProgram;
using testing::TypeKeyNotation;

// The menu screen with the bar of one category lit (bars on row 20 from columns 10, 21, 36, 59).
ScreenBuffer MenuWithBar(int first_column, int width) {
  ScreenBuffer screen;
  std::ranges::copy(ScreenImageCells(kMenuScreenImage), screen.begin());
  for (int column = first_column; column < first_column + width; ++column) {
    screen[19 * 160 + (column - 1) * 2 + 1] = 58;
  }
  return screen;
}

bool CursorHidden() {
  return (ThePc().display().crtc(vga::kCursorStart) & 0x20) != 0;
}

TEST(WholeProgram, TheMenuFadesInWithArtistHighlighted) {
  testing::HeadlessPc machine;
  Application().handle = "left from before";
  EXPECT_THROW(RunWholeProgram(), KeyScriptExhausted);  // waiting for the first menu key
  EXPECT_TRUE(std::ranges::equal(VideoPage(0), MenuWithBar(10, 10)));
  // Each bar covers its label and two cells either side.
  EXPECT_EQ(testing::ScreenRowText(20).substr(9, 61),
            "  Artist     Programmer     Telecommunications     Musician  ");
  for (int entry = 0; entry < 64; ++entry) {
    EXPECT_EQ(machine.pc.display().dac(entry), SavedPalette()[entry]) << entry;
  }
  EXPECT_NE(SavedPalette(), WhitePalette());
  EXPECT_TRUE(CursorHidden());
  EXPECT_TRUE(Application().handle.empty());  // the answers start empty
}

TEST(WholeProgram, EscOnTheMenuShowsTheClosingScreenUntilAKey) {
  testing::HeadlessPc machine;
  TypeKeyNotation(machine.front_end, "{Esc}");
  EXPECT_THROW(RunWholeProgram(), KeyScriptExhausted);
  EXPECT_TRUE(std::ranges::equal(VideoPage(0), ScreenImageCells(kClosingImage)));
  EXPECT_TRUE(Menu().quit_requested);
}

TEST(WholeProgram, LeavingWithoutAFormGivesBackTheDosPromptAndEndsWith0) {
  const struct {
    const char* what;
    const char* keys;
  } cases[] = {
      {"Esc at once", "{Esc}{Enter}"},
      {"Artist's list left with nothing ticked", "{Enter}{Enter}{Esc}{Space}"},
      {"Programmer's list left with Esc", "{Right}{Enter}{Space}{Esc}{Esc}{Esc}"},
      {"the bar moved round", "{Left}{Left}{Home}{End}{Esc}{Enter}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HeadlessPc machine;
    PowerOnToDosPrompt();
    const ScreenBuffer prompt = [] {
      ScreenBuffer screen;
      std::ranges::copy(VideoPage(0), screen.begin());
      return screen;
    }();
    const CursorPos cursor = CursorPosition();
    TypeKeyNotation(machine.front_end, c.keys);
    EXPECT_EQ(RunOmniAppToExit(), 0);
    EXPECT_TRUE(machine.front_end.ScriptDone());
    EXPECT_TRUE(std::ranges::equal(VideoPage(0), prompt));
    EXPECT_EQ(CursorPosition(), cursor);
    EXPECT_EQ(CurrentAttribute(), 7);
    EXPECT_FALSE(CursorHidden());
    EXPECT_EQ(machine.pc.display().crtc(vga::kCursorStart), 13);  // the underline cursor
  }
}

TEST(WholeProgram, TheClosingScreenWaitsForEnterEscOrSpace) {
  const struct {
    const char* what;
    const char* keys;
    bool ends;
  } cases[] = {
      {"Enter", "{Enter}", true},
      {"Esc", "{Esc}", true},
      {"Space", "{Space}", true},
      {"Alt+D (scan code 32)", "{AltD}", true},
      {"other keys", "a{Tab}{F1}{Up}{Home}1", false},
      {"other keys, then Alt+D", "q{F1}{AltD}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HeadlessPc machine;
    TypeKeyNotation(machine.front_end, "{Esc}");
    TypeKeyNotation(machine.front_end, c.keys);
    if (c.ends) {
      EXPECT_EQ(RunWholeProgram(), 0);
    } else {
      EXPECT_THROW(RunWholeProgram(), KeyScriptExhausted);
      EXPECT_TRUE(std::ranges::equal(VideoPage(0), ScreenImageCells(kClosingImage)));
    }
  }
}

TEST(WholeProgram, GivesBackTheCursorAndColourFoundAtStart) {
  const struct {
    CursorPos cursor;
    uint8_t attribute_under_cursor;
    uint8_t attribute_given_back;
  } cases[] = {
      {{80, 25}, 0x1E, 0x1E},
      {{1, 1}, 0x9F, 0x1F},  // blink is not part of the colour
      {{40, 12}, 0x4E, 0x4E},
  };
  for (const auto& c : cases) {
    testing::HeadlessPc machine;
    PowerOnToDosPrompt();
    MoveCursor(c.cursor.column, c.cursor.row);
    VideoPage(0)[(c.cursor.row - 1) * 160 + (c.cursor.column - 1) * 2 + 1] =
        c.attribute_under_cursor;
    TypeKeyNotation(machine.front_end, "{Esc}{Enter}");
    EXPECT_EQ(RunOmniAppToExit(), 0);
    EXPECT_EQ(CursorPosition(), c.cursor);
    EXPECT_EQ(CurrentAttribute(), c.attribute_given_back);
    EXPECT_EQ(VideoPage(0)[(c.cursor.row - 1) * 160 + (c.cursor.column - 1) * 2 + 1],
              c.attribute_under_cursor);  // the screen itself comes back as it was
  }
}

// Whether any row of page 0 shows the text.
bool ScreenShows(const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (testing::ScreenRowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(WholeProgram, AConfirmedCategoryRunsTheFormWithItsDivisionsOnly) {
  const struct {
    const char* what;
    const char* keys;
    std::string divisions;  // flags 1-9 while the form runs
  } cases[] = {
      {"Musician", "{End}{Enter}", "000000001"},
      {"Musician with Space", "{Left}{Space}", "000000001"},
      {"Artist: VGA ticked, Enter on Ansi", "{Enter}{Up}{Up}{Space}{Home}{Enter}", "001000000"},
      {"Programmer: two ticked", "{Right}{Enter}{Space}{End}{Space}{Enter}", "000101000"},
      {"Telecommunications: Courier", "{Right}{Right}{Space}{Space}{Enter}", "000000100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HeadlessPc machine;
    TypeKeyNotation(machine.front_end, c.keys);
    EXPECT_THROW(RunWholeProgram(), KeyScriptExhausted);  // on the form's first page
    EXPECT_EQ(DivisionFlags(), c.divisions);
    EXPECT_FALSE(Menu().quit_requested);
  }
}

TEST(WholeProgram, ASecondFormRunKeepsTheAnswersAndTakesOnlyTheNewTicks) {
  testing::HeadlessPc machine;
  // Programmer with Loaders/Demos; "Zed" as handle on the General page; Esc back to the menu.
  TypeKeyNotation(machine.front_end, "{Right}{Enter}{Space}{Enter}Zed");
  // The bar is still on Programmer: Apps/Utils this time.
  TypeKeyNotation(machine.front_end, "{Esc}{Enter}{Down}{Space}{Enter}");
  EXPECT_THROW(RunWholeProgram(), KeyScriptExhausted);  // on the second run's first page
  EXPECT_EQ(Application().handle, "Zed");
  EXPECT_TRUE(ScreenShows("Zed"));
  EXPECT_EQ(DivisionFlags(), "000010000");
  EXPECT_EQ(Menu().selected_category, category::kProgrammer);
}

TEST(WholeProgram, CtrlBreakEndsWith255AndRestoresNothing) {
  const struct {
    const char* where;
    const char* keys;
  } cases[] = {
      {"on the menu", "{Right}"},
      {"in a check-list", "{Enter}{Space}"},
      {"on the closing screen", "{Esc}{Up}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    testing::HeadlessPc machine;
    TypeKeyNotation(machine.front_end, c.keys);
    machine.front_end.TypeBreak();
    EXPECT_EQ(RunWholeProgram(), 255);
    EXPECT_FALSE(std::ranges::equal(VideoPage(0), SavedUserScreen()));
    EXPECT_TRUE(CursorHidden());
  }
}

}  // namespace
}  // namespace omni
