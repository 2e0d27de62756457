/*
 * Drives one whole run of the application on the emulated PC. RunOmniAppSession builds a Session
 * on a real clock and powers the PC to the DOS prompt. RunOmniApp then takes the text colour from
 * the cell under the cursor, saves cursor and colour, and hands off to RunProgram. RunProgram
 * keeps page 0 as the user's screen, plays the title and fades the menu in. It loops menu
 * selection and category forms until the menu sets quit_requested, then shows the closing screen,
 * puts the user's screen, cursor and colour back, and exits with 0.
 */
#include "shell/program_flow.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/key_codes.h"
#include "effects/page_slides.h"
#include "effects/palette.h"
#include "effects/title_sequence.h"
#include "form/form_navigation.h"
#include "menu/category_menu.h"
#include "menu/light_bar_list.h"
#include "menu/menu_state.h"
#include "platform/dos_prompt.h"
#include "platform/pc.h"
#include "record/application_record.h"
#include "screens/screen_images.h"
#include "text_screen/text_screen_writer.h"

namespace omni {
namespace {

// The blink bit of a text attribute byte; it is masked off, so a start-up cell of 0x9F gives the
// colour 0x1F.
constexpr uint8_t kBlinkBit = 0x80;

// What a confirmed category hands to the form: the division the flow ticks itself (Musician has
// no check-list; 0 for none) and the category's range of division pages.
struct CategoryForm {
  // Set in the record's division_selected before the form runs.
  uint8_t preset_division;
  uint8_t last_page;
  uint8_t first_page;
};

// Indexed by category - 1: Artist, Programmer, Telecommunications, Musician.
constexpr std::array<CategoryForm, kCategoryCount> kCategoryForms = {{
    {0, 3, 1},
    {0, 6, 4},
    {0, 8, 7},
    {9, 9, 9},
}};

// The text output's start-up: it writes in the colour of the cell under the cursor, without blink.
void StartTextOutput(Session& session) {
  const CursorPos cursor = session.pc().CursorPosition();
  // Rows are 160 bytes (80 cells of character plus attribute) and the cursor is 1-based: column
  // 40, row 12 gives 11 * 160 + 39 * 2 = 1838, so the attribute read is byte 1839.
  const std::size_t cell =
      static_cast<std::size_t>((cursor.row - 1) * 160 + (cursor.column - 1) * 2);
  session.screen().CurrentAttribute() = session.pc().TextVideoMemory()[cell + 1] & ~kBlinkBit;
}

void ShowMenuScreen(Pc& pc) {
  CopyScreen(ScreenImageCells(kMenuScreenImage), pc.VideoPage(0));
}

// category must be 1 to kCategoryCount, since it indexes kCategoryForms at category - 1.
void RunCategoryForm(Session& session, uint8_t category) {
  const CategoryForm& form = kCategoryForms[category - 1];
  if (form.preset_division != 0) {
    // Only Musician, with no check-list, gets its division 9 ticked here; the other categories'
    // divisions come from their lists.
    session.record().division_selected[form.preset_division] = true;
  }
  // Programmer, for example, runs pages 4 to 6 and Musician page 9 alone.
  session.form().Run(DivisionPages{.first = form.first_page, .last = form.last_page});
}

}  // namespace

void SaveStartupCursor(Session& session) {
  const CursorPos cursor = session.pc().CursorPosition();
  session.saved_cursor() = {.column = static_cast<uint8_t>(cursor.column),
                            .row = static_cast<uint8_t>(cursor.row),
                            .attribute = session.screen().CurrentAttribute()};
}

void RunProgram(Session& session, const AnswerFill& fill_answers) {
  Pc& pc = session.pc();
  TextScreen& screen = session.screen();
  MenuState& menu = session.menu();
  // Copied before the title sequence overwrites page 0, so the slide-out at the end can bring it
  // back.
  CopyScreen(pc.VideoPage(0), screen.SavedUserScreen());
  RunTitleSequence(screen, session.palettes());
  ShowMenuScreen(pc);
  ClearApplication(session.record());
  // Filling after ClearApplication lets the caller's answers survive the clear.
  if (fill_answers) fill_answers(session.record());
  menu.selected_category = category::kArtist;
  // The bar is painted before the fade so the menu appears already lit as it comes in.
  PaintCategoryBar(screen, menu.selected_category, kLightBarAttribute);
  FadeFromWhite(pc, session.palettes());
  menu.quit_requested = false;
  // The record is not cleared between passes, so answers from one form run carry into the next.
  while (true) {
    SelectCategory(screen, menu, session.record());
    if (menu.quit_requested) break;
    ShowMenuScreen(pc);
    RunCategoryForm(session, menu.selected_category);
  }

  SlidePageIn(screen, ScreenImageCells(kClosingImage), false, 0, 1);
  screen.AwaitClosingKey();
  SlidePageOut(screen, screen.SavedUserScreen(), false, 0, 1);
  const SavedCursor& saved = session.saved_cursor();
  // Must follow the slide-out, which draws over the screen the cursor sits on.
  pc.MoveCursor(saved.column, saved.row);
  screen.CurrentAttribute() = saved.attribute;
  pc.ShowCursor();
  ExitProcess(0);
}

void RunOmniApp(Session& session, const AnswerFill& fill_answers) {
  StartTextOutput(session);
  SaveStartupCursor(session);
  RunProgram(session, fill_answers);
}

void RunOmniAppSession(FrontEnd& front_end, SaveDestination& destination,
                       const AnswerFill& fill_answers) {
  Session session(Clock::Mode::kReal, front_end, destination);
  PowerOnToDosPrompt(session.pc());
  RunOmniApp(session, fill_answers);
}

}  // namespace omni
