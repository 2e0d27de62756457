#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "record/application_record.h"
#include "toolkit/field.h"
#include "toolkit/form_item.h"
#include "toolkit/text_area.h"
#include "toolkit/toolkit.h"

namespace omni {

// The eleven pages of the application form, by FormPage number.
constexpr uint8_t kGeneralPage = 0;
constexpr uint8_t kMusicianPage = 9;
constexpr uint8_t kEssayPage = 10;
constexpr int kFormPageCount = 11;

// The pictures of the phone answers: the three phones of the applicant and the board's.
constexpr std::string_view kPhonePicture = "[###][###############]";
constexpr std::string_view kBoardPhonePicture = "[###][############]";

// The form's field colours: dark grey pads and areas, typing in white.
constexpr FieldColours kFormFieldColours{.normal = 8, .focused = 15, .area = 8, .inactive = 8};

// The screen image a page is drawn on.
unsigned PageImage(uint8_t page);

// The General page's SysOp field and the two board fields that follow its answer.
struct SysOpFields {
  Field& sysop;
  Field& bbs_name;
  Field& bbs_phone;
};

// The fields of the page being edited, built through the run's toolkit over its application
// record.
class FormPages {
 public:
  FormPages(Toolkit& toolkit, ApplicationRecord& record) : toolkit_(toolkit), record_(record) {}
  FormPages(const FormPages&) = delete;
  FormPages& operator=(const FormPages&) = delete;

  // Creates the page's fields (or the essay's text area), each filled from the application
  // record. They live until the next BuildPage.
  void BuildPage(uint8_t current_page);
  // Copies what the page's fields hold back into the record. The essay's area edits the record
  // in place, so storing page 10 does nothing.
  void StorePage(uint8_t current_page);
  // The items BuildPage created, in the order the page visits them.
  std::span<FormItem* const> PageItems() const { return built_.items; }
  // The SysOp fields; only while the General page is built.
  std::optional<SysOpFields> GeneralPageSysOpFields();

 private:
  struct BuiltPage {
    int page = -1;
    std::vector<std::unique_ptr<Field>> fields;  // one per row of the page
    std::unique_ptr<TextArea> essay;
    std::vector<FormItem*> items;
  };

  Toolkit& toolkit_;
  ApplicationRecord& record_;
  BuiltPage built_;
};

}  // namespace omni
