/*
 * Runs a category's check-list dialog over the menu screen. RunChecklist saves page 0 in the
 * screen backup and draws the frame. It then loops over RunLightBarList, showing ticks, toggling
 * divisions on Space and ending on Enter or Esc, and finally restores page 0. menu.checklist_state
 * holds the bar's row between passes and the outcome once the loop ends. AsciiInviteNotice saves
 * page 0 to page 1 instead, so it can open over a dialog without touching the dialog's saved
 * screen.
 */
#include "menu/division_checklist.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "menu/light_bar_list.h"

namespace omni {
namespace {

// One category's dialog: how tall its frame is inside, the dotted lead from the item to the tick
// box, and its items. Row k ticks division first_division + k - 1; a row past the divisions
// (the Artist list's ASCII Artist) has no division and only shows the invite notice.
struct ChecklistDialog {
  // The rows inside the frame are the help line, the rule and one per item: 6 for Artist's four
  // items, 5 for three items, 4 for two.
  int inner_height;
  // The dots begin one column past the gap after the items' bar. Artist's items are 17 wide from
  // column 24, so they end at 40 and the dots start at 42.
  int dots_column;
  std::string_view dotted_row;
  uint8_t first_division;
  int division_rows;
  std::span<const std::string_view> items;
};

constexpr std::array<std::string_view, 4> kArtistItems = {" Ansi Artist     ", " RIPscrip Artist ",
                                                          " VGA Artist      ", " ASCII Artist    "};
constexpr std::array<std::string_view, 3> kProgrammerItems = {
    " Loaders/Demos     ", " Apps/Utils        ", " BBS Mods (OMNiUM) "};
constexpr std::array<std::string_view, 2> kTelecomItems = {" Courier ", " Telecom "};

// Indexed by category - 1.
constexpr std::array<ChecklistDialog, 3> kChecklistDialogs = {{
    {6, 42, "|08...............[ ]", 1, 3, kArtistItems},
    {5, 44, "|08.............[ ]", 4, 3, kProgrammerItems},
    {4, 34, "|08.......................[ ]", 7, 2, kTelecomItems},
}};

// The frame and its contents.
constexpr int kBoxColumn = 22, kBoxRow = 9, kBoxInnerWidth = 38;
constexpr int kInsideColumn = 23, kHelpRow = 10, kRuleRow = 11;
constexpr int kItemColumn = 24, kFirstItemRow = 12, kTickColumn = 58;
constexpr std::string_view kHelpLine =
    "|08 [|07\x18\x19|08], [|07Space|08] selects, [|07CR|08] applies. ";
constexpr std::string_view kRule = "--------------------------------------";
constexpr uint8_t kTickAttribute = 7;

// The ASCII notice's frame and text.
constexpr int kNoticeColumn = 5, kNoticeRow = 11, kNoticeInnerWidth = 68;
constexpr std::string_view kAsciiInviteText =
    "The OMNi Productions (tm) ASCII Division is currently INVITE ONLY.";

// The division index is first_division + row - 1, so Telecommunications row 2 is 7 + 2 - 1,
// division 8. Callers keep row within division_rows.
bool& DivisionOfRow(ApplicationRecord& record, const ChecklistDialog& dialog, int row) {
  return record.division_selected[dialog.first_division + row - 1];
}

// Only the division rows count, so pressing Enter after toggling just the ASCII row still cancels.
bool AnyDivisionTicked(ApplicationRecord& record, const ChecklistDialog& dialog) {
  for (int row = 1; row <= dialog.division_rows; ++row) {
    if (DivisionOfRow(record, dialog, row)) return true;
  }
  return false;
}

void DrawDialog(TextScreen& screen, const ChecklistDialog& dialog) {
  screen.DrawBox(kBoxColumn, kBoxRow, dialog.inner_height, kBoxInnerWidth);
  screen.WriteColourCoded(kInsideColumn, kHelpRow, kHelpLine);
  screen.WriteColourCoded(kInsideColumn, kRuleRow, kRule);
  for (std::size_t row = 0; row < dialog.items.size(); ++row) {
    screen.WriteColourCoded(dialog.dots_column, kFirstItemRow + static_cast<int>(row),
                            dialog.dotted_row);
  }
}

// Every item row is rewritten, and a row past the divisions is always blank, so the ticks stay
// right after each toggle.
void ShowTicks(TextScreen& screen, ApplicationRecord& record, const ChecklistDialog& dialog) {
  for (int row = 1; row <= static_cast<int>(dialog.items.size()); ++row) {
    const bool ticked = row <= dialog.division_rows && DivisionOfRow(record, dialog, row);
    screen.WriteAt(kTickColumn, kFirstItemRow + row - 1, ticked ? "X" : " ");
  }
}

}  // namespace

bool RunChecklist(TextScreen& screen, MenuState& menu, ApplicationRecord& record,
                  uint8_t category) {
  const ChecklistDialog& dialog = kChecklistDialogs[category - 1];
  Pc& pc = screen.pc();
  CopyScreen(pc.VideoPage(0), screen.ScreenBackup());
  DrawDialog(screen, dialog);
  screen.CurrentAttribute() = kTickAttribute;
  // The bar starts on the first item each time the dialog opens.
  menu.checklist_state = 1;
  do {
    ShowTicks(screen, record, dialog);
    const ListChoice choice =
        RunLightBarList(screen, kItemColumn, kFirstItemRow, menu.checklist_state, dialog.items);
    switch (choice.ending) {
      case ListChoice::Ending::kToggled:
        menu.checklist_state = static_cast<uint8_t>(choice.item);
        // Artist's row 4 has no division, so toggling it only shows the notice and flips no flag.
        if (choice.item > dialog.division_rows) {
          AsciiInviteNotice(screen);
        } else {
          DivisionOfRow(record, dialog, choice.item) = !DivisionOfRow(record, dialog, choice.item);
        }
        break;
      case ListChoice::Ending::kChosen:
        // Enter with no division ticked counts as cancelling, so a category is never accepted with
        // an empty list.
        menu.checklist_state =
            AnyDivisionTicked(record, dialog) ? kChecklistAccepted : kChecklistCancelled;
        break;
      case ListChoice::Ending::kEscaped:
        menu.checklist_state = kChecklistCancelled;
        break;
    }
  } while (menu.checklist_state != kChecklistCancelled &&
           menu.checklist_state != kChecklistAccepted);
  // Restoring the saved screen removes the dialog and leaves the menu's bar as it was.
  CopyScreen(screen.ScreenBackup(), pc.VideoPage(0));
  return menu.checklist_state == kChecklistAccepted;
}

void AsciiInviteNotice(TextScreen& screen) {
  Pc& pc = screen.pc();
  CopyScreen(pc.VideoPage(0), pc.VideoPage(1));
  screen.DrawBox(kNoticeColumn, kNoticeRow, 1, kNoticeInnerWidth);
  screen.CurrentAttribute() = kTickAttribute;
  // The 66-character text starts two columns right of the frame's side, leaving one blank cell at
  // each end of the 68-wide inner row.
  screen.WriteAt(kNoticeColumn + 2, kNoticeRow + 1, kAsciiInviteText);
  // The notice stays until a key comes; only then is page 0 restored from page 1.
  screen.WaitForKey();
  CopyScreen(pc.VideoPage(1), pc.VideoPage(0));
}

}  // namespace omni
