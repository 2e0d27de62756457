// Each division's answers are named in three places: the record, the page's fields and the file's
// section. This checks that the page and the section agree field for field, so a member missing
// from one of them, or named twice, shows.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "appfile/application_sections.h"
#include "form/form_pages.h"
#include "record/application_record.h"
#include "testing/pc/headless_pc.h"
#include "toolkit/field.h"

namespace omni {
namespace {

TEST(DivisionTables, EveryFieldOfAPageIsPrintedOnceInItsSectionAndNothingElseIs) {
  testing::HeadlessPc machine;
  Toolkit toolkit(machine.pc);
  ApplicationRecord record;
  FormPages pages(toolkit, record);
  machine.pc.SetTextMode3();
  for (uint8_t page = 1; page <= kDivisionCount; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    record = ApplicationRecord{};
    pages.BuildPage(page);
    // A different number in every field: it suits both text fields and digit pictures.
    std::map<std::string, int> printed;
    int marker = 10;
    for (FormItem* item : pages.PageItems()) {
      auto* field = dynamic_cast<Field*>(item);
      ASSERT_NE(field, nullptr);
      field->SetFieldValue(std::to_string(marker));
      printed[std::to_string(marker++)] = 0;
    }
    pages.StorePage(page);

    for (const SectionLine& line : DivisionSection(page, record).lines) {
      for (const std::string_view answer : {line.answer, line.second_answer}) {
        if (answer.data() == nullptr) continue;  // a line with no answer there
        const auto found = printed.find(std::string(answer));
        ASSERT_NE(found, printed.end()) << "an answer no field fills: \"" << answer << '"';
        ++found->second;
      }
    }
    for (const auto& [answer, times] : printed) {
      EXPECT_EQ(times, 1) << "field answer " << answer;
    }
  }
}

}  // namespace
}  // namespace omni
