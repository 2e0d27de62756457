#include "form/form_navigation.h"

#include <algorithm>
#include <array>

#include "appfile/application_file_writer.h"
#include "appfile/phone_format.h"
#include "base/key_codes.h"
#include "effects/page_slides.h"
#include "effects/slide_texts.h"
#include "form/form_pages.h"
#include "platform/pc.h"
#include "record/application_record.h"
#include "screens/screen_images.h"
#include "text_screen/text_screen_writer.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

// The codes that end one page run.
constexpr FormAction kSave = kFinished;
constexpr FormAction kLeaveForm = kEscaped;
constexpr FormAction kPreviousPage = 9;
constexpr FormAction kNextPage = 10;

// One form run: which page is shown, and where it stands among the run's pages.
struct FormRun {
  uint8_t first_page, last_page;
  uint8_t page_count;
  uint8_t page_number = 1;
  uint8_t current_page = kGeneralPage;
  uint8_t page_before_essay = kGeneralPage;
};

std::span<const uint8_t, kScreenBytes> PageScreen(uint8_t page) {
  return ScreenImageCells(PageImage(page));
}

void PreviousPage(FormRun& run) {
  if (run.page_number == 1) return;  // the same page runs again, without a slide
  --run.page_number;
  const auto& selected = Application().division_selected;
  if (run.page_number == 1) {
    run.current_page = kGeneralPage;
  } else if (run.current_page == kEssayPage) {
    run.current_page = run.page_before_essay;
  } else {
    for (int k = run.last_page; k >= run.first_page; --k) {
      if (selected[k] && k < run.current_page) {
        run.current_page = static_cast<uint8_t>(k);
        break;
      }
    }
  }
  SlidePageIn(PageScreen(run.current_page), true, run.page_number, run.page_count);
}

void NextPage(FormRun& run) {
  if (run.page_number == run.page_count) return;  // the same page runs again, without a slide
  ++run.page_number;
  const auto& selected = Application().division_selected;
  if (run.page_number == run.page_count) {
    run.page_before_essay = run.current_page;
    run.current_page = kEssayPage;
  } else {
    for (int k = run.first_page; k <= run.last_page; ++k) {
      if (selected[k] && k > run.current_page) {
        run.current_page = static_cast<uint8_t>(k);
        break;
      }
    }
  }
  SlidePageOut(PageScreen(run.current_page), true, run.page_number, run.page_count);
}

void SaveApplication() {
  HideCursor();
  ApplicationRecord& record = Application();
  for (PictureAnswer* phone : {&record.voice_phone, &record.data_phone, &record.daytime_phone}) {
    *phone = FormatPhone(*phone, kPhonePicture);
  }
  record.bbs_phone = FormatPhone(record.bbs_phone, kBoardPhonePicture);
  WriteApplicationFile();
  SlidePageIn(ScreenImageCells(kThankYouImage), true, kCompletionPage, kCompletionTotal);
  AwaitClosingKey();
}

// Runs the page shown until a page code comes back, and stores what was typed.
FormAction RunPage(uint8_t page, std::span<HotKey> hot_keys) {
  BuildPage(page);
  ControlKeys control_keys = CreateControlKeys();
  Form form = CreateForm();
  form.AddToForm(control_keys);
  // On the Essay page the arrows and Enter belong to the text.
  if (page != kEssayPage) {
    for (HotKey& hot_key : hot_keys) form.AddToForm(hot_key);
  }
  for (FormItem* item : PageItems()) form.AddToForm(*item);
  form.SetKeyHook(ApplicationKeyHook);
  const FormAction code = form.RunForm();
  StorePage(page);
  return code;
}

}  // namespace

FormAction ApplicationKeyHook(Form& /*form*/, int /*key_code*/) {
  const int key = LastKey();
  const FormAction result = key == form_key::kPageUp     ? kPreviousPage
                            : key == form_key::kPageDown ? kNextPage
                                                         : kNoAction;
  if (const std::optional<SysOpFields> fields = GeneralPageSysOpFields()) {
    const bool board_editable = fields->sysop.GetFieldValue() != "N";
    fields->bbs_name.SetFieldActive(board_editable);
    fields->bbs_phone.SetFieldActive(board_editable);
  }
  return result;
}

void RunApplicationForm(uint8_t /*category*/, uint8_t last_page, uint8_t first_page) {
  RunApplicationForm(DivisionPages{.first = first_page, .last = last_page});
}

void RunApplicationForm(DivisionPages pages) {
  const auto& selected = Application().division_selected;
  FormRun run{
      .first_page = pages.first,
      .last_page = pages.last,
      .page_count =
          static_cast<uint8_t>(2 + std::count(selected.begin() + 1, selected.end(), true)),
  };
  SlidePageIn(PageScreen(kGeneralPage), true, run.page_number, run.page_count);
  SetFieldColours(kFormFieldColours);
  ShowCursor();
  std::array<HotKey, 5> hot_keys = {
      CreateHotKey(form_key::kUp, kPreviousField),
      CreateHotKey(form_key::kDown, kNextField),
      CreateHotKey(form_key::kCtrlLeft, kPreviousField),
      CreateHotKey(form_key::kCtrlRight, kNextField),
      CreateHotKey(ascii::kEnter, kNextField),
  };
  bool form_done = false;
  while (!form_done) {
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
  HideCursor();
  SlidePageOut(ScreenImageCells(kMenuScreenImage), false, 0, 1);
}

}  // namespace omni
