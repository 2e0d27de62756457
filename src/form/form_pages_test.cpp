#include "form/form_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "record/application_record.h"
#include "screens/screen_images.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/key_notation.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

class FormPagesTest : public ::testing::Test {
 protected:
  FormPagesTest() {
    machine_.pc.SetTextMode3();
    toolkit_.SetFieldColours(kFormFieldColours);
  }

  // Builds the page, runs it with the control keys over the keys given (ending in {Esc}), stores
  // it.
  void RunPage(uint8_t page, std::string_view keys) {
    pages_.BuildPage(page);
    testing::TypeKeyNotation(machine_.front_end, keys);
    ControlKeys control_keys = CreateControlKeys();
    Form form = CreateForm(toolkit_);
    form.AddToForm(control_keys);
    for (FormItem* item : pages_.PageItems()) form.AddToForm(*item);
    form.RunForm();
    pages_.StorePage(page);
  }

  std::string ScreenText(int column, int row, int count) {
    return testing::ScreenRowText(machine_.pc, row).substr(column - 1, count);
  }

  testing::HeadlessPc machine_;
  Toolkit toolkit_{machine_.pc};
  ApplicationRecord record_;
  FormPages pages_{toolkit_, record_};
};

TEST_F(FormPagesTest, FreshGeneralPageShowsDotsAndNForSysOp) {
  RunPage(kGeneralPage, "{Esc}");
  EXPECT_EQ(ScreenText(18, 16, 26), std::string(26, '.'));
  EXPECT_EQ(ScreenText(17, 19, 22), "[...][...............]");
  EXPECT_EQ(ScreenText(62, 16, 3), "...");
  EXPECT_EQ(ScreenText(64, 18, 1), "N");
  EXPECT_EQ(ScreenText(24, 24, 55), std::string(55, '.'));
  // The board fields are drawn inactive.
  EXPECT_EQ(testing::AttributeAt(machine_.pc, 62, 19), 8);
  EXPECT_EQ(ScreenText(61, 20, 19), "[...][............]");
  const auto fields = pages_.GeneralPageSysOpFields();
  ASSERT_TRUE(fields.has_value());
  EXPECT_FALSE(fields->bbs_name.IsActive());
  EXPECT_FALSE(fields->bbs_phone.IsActive());
  EXPECT_EQ(&fields->sysop, pages_.PageItems()[10]);
}

TEST_F(FormPagesTest, GeneralPageStoresEveryAnswerInItsPlace) {
  record_.sysop = true;  // the board fields can be entered
  RunPage(kGeneralPage,
          "handle{Tab}ab{Tab}name{Tab}5551234{Tab}6{Tab}7{Tab}mail{Tab}city{Tab}42{Tab}9{Tab}"
          "{Del}n{Tab}board{Tab}123{Tab}g1{Tab}g2{Tab}comment{Esc}");
  const ApplicationRecord& a = record_;
  EXPECT_EQ(a.handle, "handle");
  EXPECT_EQ(a.abbreviation, "AB");
  EXPECT_EQ(a.real_name, "name");
  EXPECT_EQ(a.voice_phone, "5551234");
  EXPECT_EQ(a.data_phone, "6");
  EXPECT_EQ(a.daytime_phone, "7");
  EXPECT_EQ(a.email_address, "mail");
  EXPECT_EQ(a.city_state, "city");
  EXPECT_EQ(a.age, "42");
  EXPECT_EQ(a.years_bbsing, "9");
  EXPECT_FALSE(a.sysop);
  EXPECT_EQ(a.bbs_name, "board");
  EXPECT_EQ(a.bbs_phone, "123");
  EXPECT_EQ(a.previous_groups[0], "g1");
  EXPECT_EQ(a.previous_groups[1], "g2");
  EXPECT_EQ(a.comments, "comment");
}

TEST_F(FormPagesTest, AbbreviationTakesTwoCapitals) {
  RunPage(kGeneralPage, "{Tab}abc{Esc}");
  EXPECT_EQ(record_.abbreviation, "AB");
  EXPECT_EQ(ScreenText(18, 17, 2), "AB");
}

TEST_F(FormPagesTest, EmptiedSysOpFieldStoresFalseAndShowsNAgain) {
  record_.sysop = true;
  RunPage(kGeneralPage, "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Del}{Esc}");
  EXPECT_FALSE(record_.sysop);
  RunPage(kGeneralPage, "{Esc}");
  EXPECT_EQ(ScreenText(64, 18, 1), "N");
}

TEST_F(FormPagesTest, FormattedPhoneAnswersOpenAsTyped) {
  ApplicationRecord& a = record_;
  a.voice_phone = "[555][1234           ]";
  a.bbs_phone = "[12.][-9          ]";
  a.age = "42";
  a.sysop = true;
  RunPage(kGeneralPage, "{Esc}");
  EXPECT_EQ(ScreenText(17, 19, 22), "[555][1234...........]");
  EXPECT_EQ(ScreenText(61, 20, 19), "[12.][-9..........]");
  EXPECT_EQ(a.voice_phone, "5551234");
  EXPECT_EQ(a.bbs_phone, "12.-9");
  EXPECT_EQ(a.age, "42");
}

TEST_F(FormPagesTest, MusicianPageShowsAndStoresTheAnsiAnswers) {
  AnsiArtistAnswers& ansi = record_.ansi;
  ansi.years = "7";
  ansi.best_at = "trackers";
  ansi.best_mode = "strong";
  RunPage(kMusicianPage, "{End}3{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{CtrlY}" +
                             std::string(80, 'w') + "{Tab}" + std::string(80, 'c') + "{Esc}");
  EXPECT_EQ(ScreenText(57, 5, 4), "73..");
  EXPECT_EQ(ScreenText(2, 13, 8), "trackers");
  EXPECT_EQ(ansi.years, "73");
  EXPECT_EQ(ansi.best_mode, std::string(77, 'w'));
  EXPECT_EQ(ansi.comments[0], std::string(77, 'c'));

  // The Ansi Artist page shows the same answers and, though its field is shorter, keeps them.
  RunPage(1, "{Esc}");
  EXPECT_EQ(ScreenText(57, 5, 4), "73..");
  EXPECT_EQ(ansi.best_mode, std::string(77, 'w'));
}

TEST_F(FormPagesTest, CourierShortAnswersTakeAnyFourCharacters) {
  RunPage(7, "yes!x{Tab}No{Esc}");
  EXPECT_EQ(record_.courier.makes_calls, "yes!");
  EXPECT_EQ(record_.courier.receives_calls, "No");
}

TEST_F(FormPagesTest, EveryPageHasItsFieldsOnTheScreenWithoutOverlap) {
  constexpr std::array<std::size_t, kFormPageCount> kFieldCounts = {16, 13, 11, 13, 13, 13,
                                                                    13, 15, 13, 11, 1};
  for (uint8_t page = 0; page < kFormPageCount; ++page) {
    machine_.pc.SetTextMode3();
    RunPage(page, "{Esc}");
    EXPECT_EQ(pages_.PageItems().size(), kFieldCounts[page]) << "page " << int{page};
    // Every field draws something other than the blank screen, and no two share a cell: drawing
    // them one by one in turn marks each cell once.
    std::array<int, 80 * 25> owners{};
    for (std::size_t item = 0; item < pages_.PageItems().size(); ++item) {
      machine_.pc.SetTextMode3();
      pages_.PageItems()[item]->Draw(Look::kPlain);
      int cells = 0;
      for (int cell = 0; cell < 80 * 25; ++cell) {
        if (machine_.pc.TextVideoMemory()[cell * 2 + 1] == 7 &&
            machine_.pc.TextVideoMemory()[cell * 2] == ' ')
          continue;
        ++cells;
        EXPECT_EQ(owners[cell]++, 0) << "page " << int{page} << " field " << item;
      }
      EXPECT_GT(cells, 0);
    }
  }
}

// The cells an item draws on an empty screen: one run of a row (a field), or the first row of a
// text area.
struct DrawnRun {
  int row = 0, first = 0;
  std::string text;
};

DrawnRun DrawAlone(Pc& pc, const FormItem& item) {
  pc.SetTextMode3();
  item.Draw(Look::kPlain);
  DrawnRun run;
  for (int cell = 0; cell < 80 * 25; ++cell) {
    const auto memory = pc.TextVideoMemory();
    if (memory[cell * 2] == ' ' && memory[cell * 2 + 1] == 7) continue;
    if (run.row == 0) run = {cell / 80 + 1, cell % 80 + 1, ""};
    if (cell / 80 + 1 == run.row) run.text += static_cast<char>(memory[cell * 2]);
  }
  return run;
}

// Each field lies exactly over the dots of its page's image, with "[" before it and "]" after it
// (a phone picture carries its brackets itself); the essay fills the rows between brackets.
TEST_F(FormPagesTest, FieldsLieOverTheDotsOfTheirPageImage) {
  for (uint8_t page = 0; page < kFormPageCount; ++page) {
    RunPage(page, "{Esc}");
    const auto image = ScreenImageCells(PageImage(page));
    for (std::size_t item = 0; item < pages_.PageItems().size(); ++item) {
      const DrawnRun run = DrawAlone(machine_.pc, *pages_.PageItems()[item]);
      std::string under;
      for (int column = run.first - 1; column <= run.first + std::ssize(run.text); ++column) {
        under += static_cast<char>(image[(run.row - 1) * 160 + (column - 1) * 2]);
      }
      // What the image shows there: the dots, with the field's own brackets where it has them.
      std::string expected = "[" + run.text + "]";
      std::ranges::replace_if(
          expected.begin() + 1, expected.end() - 1, [](char c) { return c != '[' && c != ']'; },
          '.');
      if (run.text.front() == '[') expected.front() = under.front();
      if (run.text.back() == ']') expected.back() = under.back();
      EXPECT_EQ(under, expected) << "page " << int{page} << " item " << item;
    }
  }
}

// Drawn over their image on a fresh record, the fields of a page change no cell but the SysOp
// field's "N": the dots stay as they are, the essay's fifteen rows included (drawn as they show
// while the essay is edited).
TEST_F(FormPagesTest, PagesLookTheSameBeforeAndAfterTheirFieldsAreDrawn) {
  for (uint8_t page = 0; page < kFormPageCount; ++page) {
    const auto image = ScreenImageCells(PageImage(page));
    std::ranges::copy(image, machine_.pc.TextVideoMemory().begin());
    pages_.BuildPage(page);
    for (FormItem* item : pages_.PageItems()) {
      item->Draw(page == kEssayPage ? Look::kFocused : Look::kPlain);
    }
    std::vector<std::string> changed;
    for (int cell = 0; cell < 80 * 25; ++cell) {
      if (machine_.pc.TextVideoMemory()[cell * 2] != image[cell * 2] ||
          machine_.pc.TextVideoMemory()[cell * 2 + 1] != image[cell * 2 + 1]) {
        changed.push_back(std::to_string(cell % 80 + 1) + "," + std::to_string(cell / 80 + 1));
      }
    }
    EXPECT_EQ(changed,
              page == kGeneralPage ? std::vector<std::string>{"64,18"} : std::vector<std::string>{})
        << "page " << int{page};
  }
}

TEST_F(FormPagesTest, EssayPageRewrapsTheStoredLines) {
  auto& essay = record_.essay_lines;
  essay[0] = "first ";
  essay[1] = "second";
  RunPage(kEssayPage, "{Esc}");
  EXPECT_EQ(essay[0], "first second");
  EXPECT_EQ(essay[1], "");
  EXPECT_EQ(ScreenText(2, 8, 12), "first second");
  EXPECT_FALSE(pages_.GeneralPageSysOpFields().has_value());
}

}  // namespace
}  // namespace omni
