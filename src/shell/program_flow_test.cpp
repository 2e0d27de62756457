#include "shell/program_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/palette.h"
#include "form/application_record.h"
#include "menu/menu_state.h"
#include "platform/dos_prompt.h"
#include "platform/process_exit.h"
#include "platform/vga_ports.h"
#include "screens/screen_images.h"
#include "shell/program_state.h"
#include "shell/text_screen_writer.h"
#include "testing/headless_pc.h"
#include "testing/key_script.h"
#include "testing/whole_program.h"

namespace omni {
namespace {

using namespace testing::keys;
using testing::RunOmniAppToExit;
using testing::RunWholeProgram;
using testing::TypeKeys;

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
  TypeKeys(machine.front_end, {kEsc});
  EXPECT_THROW(RunWholeProgram(), KeyScriptExhausted);
  EXPECT_TRUE(std::ranges::equal(VideoPage(0), ScreenImageCells(kClosingImage)));
  EXPECT_TRUE(Menu().quit_requested);
}

TEST(WholeProgram, LeavingWithoutAFormGivesBackTheDosPromptAndEndsWith0) {
  const struct {
    const char* what;
    std::vector<KeyStroke> keys;
  } cases[] = {
      {"Esc at once", {kEsc, kEnter}},
      {"Artist's list left with nothing ticked", {kEnter, kEnter, kEsc, kSpace}},
      {"Programmer's list left with Esc", {kRight, kEnter, kSpace, kEsc, kEsc, kEsc}},
      {"the bar moved round", {kLeft, kLeft, kHome, kEnd, kEsc, kEnter}},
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
    TypeKeys(machine.front_end, c.keys);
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
    std::vector<KeyStroke> keys;
    bool ends;
  } cases[] = {
      {"Enter", {kEnter}, true},
      {"Esc", {kEsc}, true},
      {"Space", {kSpace}, true},
      {"Alt+D (scan code 32)", {kAltD}, true},
      {"other keys", {CharacterKey('a'), kTab, kF1, kUp, kHome, CharacterKey('1')}, false},
      {"other keys, then Alt+D", {CharacterKey('q'), kF1, kAltD}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HeadlessPc machine;
    TypeKeys(machine.front_end, {kEsc});
    TypeKeys(machine.front_end, c.keys);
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
    TypeKeys(machine.front_end, {kEsc, kEnter});
    EXPECT_EQ(RunOmniAppToExit(), 0);
    EXPECT_EQ(CursorPosition(), c.cursor);
    EXPECT_EQ(CurrentAttribute(), c.attribute_given_back);
    EXPECT_EQ(VideoPage(0)[(c.cursor.row - 1) * 160 + (c.cursor.column - 1) * 2 + 1],
              c.attribute_under_cursor);  // the screen itself comes back as it was
  }
}

TEST(WholeProgram, CtrlBreakEndsWith255AndRestoresNothing) {
  const struct {
    const char* where;
    std::vector<KeyStroke> keys;
  } cases[] = {
      {"on the menu", {kRight}},
      {"in a check-list", {kEnter, kSpace}},
      {"on the closing screen", {kEsc, kUp}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    testing::HeadlessPc machine;
    TypeKeys(machine.front_end, c.keys);
    machine.front_end.TypeBreak();
    EXPECT_EQ(RunWholeProgram(), 255);
    EXPECT_FALSE(std::ranges::equal(VideoPage(0), SavedUserScreen()));
    EXPECT_TRUE(CursorHidden());
  }
}

}  // namespace
}  // namespace omni
