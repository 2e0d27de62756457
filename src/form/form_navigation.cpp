/*
 * Drives one form run page by page. Run slides in the General page and then loops over RunPage for
 * the page shown; each code that comes back either moves along the pages with a slide, saves, or
 * leaves. PageRun keeps the position, and the pages between General and Essay are the selected
 * divisions from first to last, found by scanning record_.division_selected. RunPage stores what
 * was typed before any move, so the next page built sees it. ApplicationKeyHook turns PgUp and
 * PgDn into page codes and sets whether the board fields can be edited.
 */
#include "form/form_navigation.h"

#include <algorithm>
#include <array>
#include <string>

#include "appfile/application_file_writer.h"
#include "appfile/phone_format.h"
#include "base/key_codes.h"
#include "effects/page_slides.h"
#include "effects/slide_texts.h"
#include "form/form_pages.h"
#include "screens/screen_images.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

// The codes that end one page run.
constexpr FormAction kSave = kFinished;
constexpr FormAction kLeaveForm = kEscaped;
// The key hook returns these two codes, which end RunForm; Run's switch hands them to PreviousPage
// and NextPage.
constexpr FormAction kPreviousPage = 9;
constexpr FormAction kNextPage = 10;

std::span<const uint8_t, kScreenBytes> PageScreen(uint8_t page) {
  return ScreenImageCells(PageImage(page));
}

}  // namespace

// One form run: which page is shown, and where it stands among the run's pages.
struct ApplicationForm::PageRun {
  // page_number is the 1-based place among page_count pages, and first_page and last_page bound
  // the division numbers that are scanned.
  uint8_t first_page, last_page;
  uint8_t page_count;
  uint8_t page_number = 1;
  uint8_t current_page = kGeneralPage;
  // Remembered on entering the Essay, so that PgUp from it goes straight back to the page that
  // came before.
  uint8_t page_before_essay = kGeneralPage;
};

void ApplicationForm::PreviousPage(PageRun& run) {
  if (run.page_number == 1) return;  // the same page runs again, without a slide
  --run.page_number;
  const auto& selected = record_.division_selected;
  // Place 1 is always General, whichever division was shown.
  if (run.page_number == 1) {
    run.current_page = kGeneralPage;
  } else if (run.current_page == kEssayPage) {
    run.current_page = run.page_before_essay;
  } else {
    // Finds the nearest selected division numbered below the current page: with 2 and 5 selected
    // and 5 shown, it lands on 2.
    for (int k = run.last_page; k >= run.first_page; --k) {
      if (selected[k] && k < run.current_page) {
        run.current_page = static_cast<uint8_t>(k);
        break;
      }
    }
  }
  SlidePageIn(screen_, PageScreen(run.current_page), true, run.page_number, run.page_count);
}

void ApplicationForm::NextPage(PageRun& run) {
  if (run.page_number == run.page_count) return;  // the same page runs again, without a slide
  ++run.page_number;
  const auto& selected = record_.division_selected;
  // The last place is always the Essay.
  if (run.page_number == run.page_count) {
    run.page_before_essay = run.current_page;
    run.current_page = kEssayPage;
  } else {
    // Finds the first selected division numbered above the current page.
    for (int k = run.first_page; k <= run.last_page; ++k) {
      if (selected[k] && k > run.current_page) {
        run.current_page = static_cast<uint8_t>(k);
        break;
      }
    }
  }
  SlidePageOut(screen_, PageScreen(run.current_page), true, run.page_number, run.page_count);
}

void ApplicationForm::SaveApplication() {
  screen_.pc().HideCursor();
  // The three personal phones take kPhonePicture, and the board's phone takes kBoardPhonePicture,
  // before the file is written.
  for (PictureAnswer* phone : {&record_.voice_phone, &record_.data_phone, &record_.daytime_phone}) {
    *phone = FormatPhone(*phone, kPhonePicture);
  }
  record_.bbs_phone = FormatPhone(record_.bbs_phone, kBoardPhonePicture);
  // The writer's message is shown on the thank-you slide, which stays until a closing key.
  const std::string message = WriteApplicationFile(record_, destination_);
  SlidePageIn(screen_, ScreenImageCells(kThankYouImage), true, kCompletionPage, kCompletionTotal,
              message);
  screen_.AwaitClosingKey();
}

// Runs the page shown until a page code comes back, and stores what was typed.
FormAction ApplicationForm::RunPage(uint8_t page, std::span<HotKey> hot_keys) {
  pages_.BuildPage(page);
  ControlKeys control_keys = CreateControlKeys();
  Form form = CreateForm(toolkit_);
  form.AddToForm(control_keys);
  // On the Essay page the arrows and Enter belong to the text.
  if (page != kEssayPage) {
    for (HotKey& hot_key : hot_keys) form.AddToForm(hot_key);
  }
  for (FormItem* item : pages_.PageItems()) form.AddToForm(*item);
  form.SetKeyHook(
      [this](Form& /*form*/, int key_code) { return ApplicationKeyHook(pages_, key_code); });
  const FormAction code = form.RunForm();
  // This also runs when the page is left with Esc, so the record keeps that page's answers.
  pages_.StorePage(page);
  return code;
}

FormAction ApplicationKeyHook(FormPages& pages, int key_code) {
  const FormAction result = key_code == form_key::kPageUp     ? kPreviousPage
                            : key_code == form_key::kPageDown ? kNextPage
                                                              : kNoAction;
  if (const std::optional<SysOpFields> fields = pages.GeneralPageSysOpFields()) {
    // The board name and phone stay editable unless the SysOp answer is exactly "N". The hook runs
    // on every key, so they follow the answer as it is typed.
    const bool board_editable = fields->sysop.GetFieldValue() != "N";
    fields->bbs_name.SetFieldActive(board_editable);
    fields->bbs_phone.SetFieldActive(board_editable);
  }
  return result;
}

void ApplicationForm::Run(DivisionPages pages) {
  const auto& selected = record_.division_selected;
  PageRun run{
      .first_page = pages.first,
      .last_page = pages.last,
      .page_count =
          static_cast<uint8_t>(2 + std::count(selected.begin() + 1, selected.end(), true)),
  };
  SlidePageIn(screen_, PageScreen(kGeneralPage), true, run.page_number, run.page_count);
  toolkit_.SetFieldColours(kFormFieldColours);
  screen_.pc().ShowCursor();
  std::array<HotKey, 5> hot_keys = {
      CreateHotKey(form_key::kUp, kPreviousField),
      CreateHotKey(form_key::kDown, kNextField),
      CreateHotKey(form_key::kCtrlLeft, kPreviousField),
      CreateHotKey(form_key::kCtrlRight, kNextField),
      CreateHotKey(ascii::kEnter, kNextField),
  };
  bool form_done = false;
  while (!form_done) {
    // Any other code leaves the loop going, so the same page runs again.
    switch (RunPage(run.current_page, hot_keys)) {
      case kPreviousPage:
        PreviousPage(run);
        break;
      case kNextPage:
        NextPage(run);
        break;
      case kSave:
        form_done = true;
        SaveApplication();
        break;
      case kLeaveForm:
        form_done = true;
        break;
    }
  }
  screen_.pc().HideCursor();
  SlidePageOut(screen_, ScreenImageCells(kMenuScreenImage), false, 0, 1);
}

}  // namespace omni
