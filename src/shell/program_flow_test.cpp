/*
 * Whole-program tests on a headless session fed by scripted keys. Each test types key notation,
 * then runs until the script is used up, shown by KeyScriptExhausted thrown while the program
 * waits for a key, or until the process exits with a code. Afterwards it checks video page 0, the
 * DAC palette, the CRTC cursor, the record and the menu state. Leaving normally gives exit code 0
 * and Ctrl+Break gives 255.
 */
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
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

using testing::DivisionFlags;
using testing::RunOmniAppToExit;
using testing::RunWholeProgram;
using testing::TypeKeyNotation;

// The menu screen with the bar of one category lit (bars on row 20 from columns 10, 21, 36, 59).
ScreenBuffer MenuWithBar(int first_column, int width) {
  // Each lit cell's attribute byte on row 20 (offset 19 * 160) is set to 58: MenuWithBar(10, 10)
  // changes bytes 3059, 3061 and so on up to 3077.
  ScreenBuffer screen;
  std::ranges::copy(ScreenImageCells(kMenuScreenImage), screen.begin());
  for (int column = first_column; column < first_column + width; ++column) {
    screen[19 * 160 + (column - 1) * 2 + 1] = 58;
  }
  return screen;
}

bool CursorHidden(Pc& pc) {
  // Bit 5 of the VGA CRTC cursor-start register turns the text cursor off.
  return (pc.display().crtc(vga::kCursorStart) & 0x20) != 0;
}

TEST(WholeProgram, TheMenuFadesInWithArtistHighlighted) {
  testing::HeadlessSession machine;
  // A handle left in the record shows that the run clears the answers before the menu.
  machine.session.record().handle = "left from before";
  // With no keys typed, the run stops at the first menu wait, so page 0 holds the finished
  // fade-in.
  EXPECT_THROW(RunWholeProgram(machine.session),
               KeyScriptExhausted);  // waiting for the first menu key
  EXPECT_TRUE(std::ranges::equal(machine.pc.VideoPage(0), MenuWithBar(10, 10)));
  // Each bar covers its label and two cells either side.
  EXPECT_EQ(testing::ScreenRowText(machine.pc, 20).substr(9, 61),
            "  Artist     Programmer     Telecommunications     Musician  ");
  // After the fade-in, all 64 DAC entries must match the saved palette.
  for (int entry = 0; entry < 64; ++entry) {
    EXPECT_EQ(machine.pc.display().dac(entry), machine.session.palettes().saved[entry]) << entry;
  }
  // Without this check, a saved palette equal to white would let the comparison above pass with no
  // fade at all.
  EXPECT_NE(machine.session.palettes().saved, machine.session.palettes().white);
  EXPECT_TRUE(CursorHidden(machine.pc));
  EXPECT_TRUE(machine.session.record().handle.empty());  // the answers start empty
}

TEST(WholeProgram, EscOnTheMenuShowsTheClosingScreenUntilAKey) {
  testing::HeadlessSession machine;
  // Esc alone: the script runs out while the closing screen waits for its key.
  TypeKeyNotation(machine.front_end, "{Esc}");
  EXPECT_THROW(RunWholeProgram(machine.session), KeyScriptExhausted);
  EXPECT_TRUE(std::ranges::equal(machine.pc.VideoPage(0), ScreenImageCells(kClosingImage)));
  EXPECT_TRUE(machine.session.menu().quit_requested);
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
  // Each case ends with a key that closes the closing screen, so the process exits rather than
  // throwing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HeadlessSession machine;
    // Powered to the prompt first, so there is a user screen and cursor to compare against
    // afterwards.
    PowerOnToDosPrompt(machine.pc);
    const ScreenBuffer prompt = [&machine] {
      ScreenBuffer screen;
      std::ranges::copy(machine.pc.VideoPage(0), screen.begin());
      return screen;
    }();
    const CursorPos cursor = machine.pc.CursorPosition();
    TypeKeyNotation(machine.front_end, c.keys);
    EXPECT_EQ(RunOmniAppToExit(machine.session), 0);
    // Every typed key must be consumed; left-over keys would mean the program ended earlier than
    // the script expects.
    EXPECT_TRUE(machine.front_end.ScriptDone());
    EXPECT_TRUE(std::ranges::equal(machine.pc.VideoPage(0), prompt));
    EXPECT_EQ(machine.pc.CursorPosition(), cursor);
    // The colour given back is the attribute of the prompt's cell under the cursor, with blink
    // cleared.
    EXPECT_EQ(machine.session.screen().CurrentAttribute(), 7);
    EXPECT_FALSE(CursorHidden(machine.pc));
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
    testing::HeadlessSession machine;
    TypeKeyNotation(machine.front_end, "{Esc}");
    TypeKeyNotation(machine.front_end, c.keys);
    // Cases that never press an accepted key leave the closing screen up when the script runs out.
    if (c.ends) {
      EXPECT_EQ(RunWholeProgram(machine.session), 0);
    } else {
      EXPECT_THROW(RunWholeProgram(machine.session), KeyScriptExhausted);
      EXPECT_TRUE(std::ranges::equal(machine.pc.VideoPage(0), ScreenImageCells(kClosingImage)));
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
  // The {80, 25} case reads the last byte of page 0: 24 * 160 + 79 * 2 + 1 = 3999.
  for (const auto& c : cases) {
    testing::HeadlessSession machine;
    PowerOnToDosPrompt(machine.pc);
    machine.pc.MoveCursor(c.cursor.column, c.cursor.row);
    machine.pc.VideoPage(0)[(c.cursor.row - 1) * 160 + (c.cursor.column - 1) * 2 + 1] =
        c.attribute_under_cursor;
    TypeKeyNotation(machine.front_end, "{Esc}{Enter}");
    EXPECT_EQ(RunOmniAppToExit(machine.session), 0);
    EXPECT_EQ(machine.pc.CursorPosition(), c.cursor);
    EXPECT_EQ(machine.session.screen().CurrentAttribute(), c.attribute_given_back);
    // The screen is copied back whole, so the cell keeps its blink bit even though the current
    // colour drops it.
    EXPECT_EQ(machine.pc.VideoPage(0)[(c.cursor.row - 1) * 160 + (c.cursor.column - 1) * 2 + 1],
              c.attribute_under_cursor);  // the screen itself comes back as it was
  }
}

// Whether any row of page 0 shows the text.
bool ScreenShows(Pc& pc, const std::string& text) {
  // Rows are 1-based, as ScreenRowText takes them.
  for (int row = 1; row <= 25; ++row) {
    if (testing::ScreenRowText(pc, row).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(WholeProgram, AConfirmedCategoryRunsTheFormWithItsDivisionsOnly) {
  const struct {
    const char* what;
    const char* keys;
    // Read left to right as divisions 1 to 9; a '1' marks a ticked division.
    std::string divisions;  // flags 1-9 while the form runs
  } cases[] = {
      {"Musician", "{End}{Enter}", "000000001"},
      {"Musician with Space", "{Left}{Space}", "000000001"},
      {"Artist: VGA ticked, Enter on Ansi", "{Enter}{Up}{Up}{Space}{Home}{Enter}", "001000000"},
      {"Programmer: two ticked", "{Right}{Enter}{Space}{End}{Space}{Enter}", "000101000"},
      {"Telecommunications: Courier", "{Right}{Right}{Space}{Space}{Enter}", "000000100"},
  };
  // Each script stops on the form's first page, so the flags are read while the form holds them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HeadlessSession machine;
    TypeKeyNotation(machine.front_end, c.keys);
    EXPECT_THROW(RunWholeProgram(machine.session), KeyScriptExhausted);  // on the form's first page
    EXPECT_EQ(DivisionFlags(machine.session.record()), c.divisions);
    EXPECT_FALSE(machine.session.menu().quit_requested);
  }
}

// The first run ticks Loaders/Demos (division 4) and the second Apps/Utils (division 5), yet only
// division 5 is set afterwards, while the handle typed in the first run is still there and shown.
TEST(WholeProgram, ASecondFormRunKeepsTheAnswersAndTakesOnlyTheNewTicks) {
  testing::HeadlessSession machine;
  // Programmer with Loaders/Demos; "Zed" as handle on the General page; Esc back to the menu.
  TypeKeyNotation(machine.front_end, "{Right}{Enter}{Space}{Enter}Zed");
  // The bar is still on Programmer: Apps/Utils this time.
  TypeKeyNotation(machine.front_end, "{Esc}{Enter}{Down}{Space}{Enter}");
  EXPECT_THROW(RunWholeProgram(machine.session),
               KeyScriptExhausted);  // on the second run's first page
  EXPECT_EQ(machine.session.record().handle, "Zed");
  EXPECT_TRUE(ScreenShows(machine.pc, "Zed"));
  EXPECT_EQ(DivisionFlags(machine.session.record()), "000010000");
  // Esc from the form returns to the menu with the bar where it was, so {Enter} reopens
  // Programmer.
  EXPECT_EQ(machine.session.menu().selected_category, category::kProgrammer);
}

// Ctrl+Break ends the process at once with 255, skipping the slide-out and the cursor restore.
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
    testing::HeadlessSession machine;
    TypeKeyNotation(machine.front_end, c.keys);
    machine.front_end.TypeBreak();
    EXPECT_EQ(RunWholeProgram(machine.session), 255);
    // Page 0 still shows the program's own screen, not the user's.
    EXPECT_FALSE(
        std::ranges::equal(machine.pc.VideoPage(0), machine.session.screen().SavedUserScreen()));
    EXPECT_TRUE(CursorHidden(machine.pc));
  }
}

}  // namespace
}  // namespace omni
