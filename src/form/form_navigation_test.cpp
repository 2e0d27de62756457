/*
 * Tests ApplicationForm::Run on a headless PC, each test starting from the menu image in text
 * memory with the cursor hidden. A test ticks divisions in the record, queues a key script and
 * either lets the run return or lets the script run dry so the run stops where it waits. It then
 * checks which page image shows (by its top rows), the page counter on row 25, how many slides the
 * recorded frames hold, the record's answers and what was saved in the scratch directory.
 */
#include "form/form_navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "appfile/application_file_test_support.h"
#include "form/form_pages.h"
#include "platform/pc.h"
#include "platform/process_exit.h"
#include "platform/vga_ports.h"
#include "record/application_record.h"
#include "screens/screen_images.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/key_notation.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

// A form run for a category from the menu screen, in a scratch directory of its own, on the virtual
// clock: a script that runs out stops the run where it waits, so the test can look at the screen
// there.
class FormNavigationTest : public testing::ScratchDirectoryTest {
 protected:
  // Puts the screen in the state Run expects, and turns frame recording on so that Slides has
  // frames to count.
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    machine_.pc.SetTextMode3();
    const auto menu = ScreenImageCells(kMenuScreenImage);
    // Each cell is a character byte followed by an attribute byte, so this copies both over the
    // whole screen.
    std::copy(menu.begin(), menu.end(), machine_.pc.TextVideoMemory().begin());
    machine_.pc.HideCursor();
    machine_.pc.RecordFrames(true);
  }

  void Select(std::initializer_list<int> divisions) {
    // Clears every tick first, so the ticked divisions are exactly the ones given.
    record_.division_selected = {};
    for (int division : divisions) record_.division_selected[division] = true;
  }

  // Runs the form with the keys; true when it returned, false when it waited for more keys.
  bool RunForm(std::string_view keys, uint8_t last_page, uint8_t first_page) {
    testing::TypeKeyNotation(machine_.front_end, keys);
    // Drops the frames of earlier runs, so Slides counts only this run.
    machine_.pc.ClearFrameRecords();
    try {
      // The argument order of RunForm is last page before first page.
      form_.Run(DivisionPages{.first = first_page, .last = last_page});
    } catch (const KeyScriptExhausted&) {
      return false;
    }
    return true;
  }

  // Whether the screen shows the image: its top four rows (above every field, and different in
  // every image) hold the image's characters.
  bool Shows(unsigned image) {
    const auto cells = ScreenImageCells(image);
    // 80 * 4 = 320 cells; only the even bytes (characters) are compared, so colours are ignored.
    for (int cell = 0; cell < 80 * 4; ++cell) {
      if (machine_.pc.TextVideoMemory()[cell * 2] != cells[cell * 2]) return false;
    }
    return true;
  }

  std::string Row(int row) { return testing::ScreenRowText(machine_.pc, row); }
  // The counter is 38 characters for one-digit numbers, e.g. "pgup/dn to advance pages - page 1 of
  // 4", which matches the substr(40, 38) the tests take from row 25.
  static std::string PageCounter(int page, int total) {
    return "pgup/dn to advance pages - page " + std::to_string(page) + " of " +
           std::to_string(total);
  }

  // The slides shown since the run began: runs of frames split by the line compare.
  int Slides() const {
    int slides = 0;
    bool in_slide = false;
    for (const FrameRecord& frame : machine_.pc.frame_records()) {
      // Counts each rise from an unsplit frame to a split one, so the frames unsplit, split,
      // split, unsplit, split make 2 slides.
      const bool split = frame.line_compare < 400;
      slides += split && !in_slide;
      in_slide = split;
    }
    return slides;
  }

  // The declaration order is also the construction order: the screen and toolkit take the PC, and
  // the form takes all four members before it.
  testing::HeadlessPc machine_;
  TextScreen screen_{machine_.pc};
  Toolkit toolkit_{machine_.pc};
  ApplicationRecord record_;
  CurrentDirectory destination_;
  ApplicationForm form_{screen_, toolkit_, record_, destination_};
};

// One paging step: the keys, the image expected afterwards, and the page counter's page and total.
struct PagingCase {
  const char* keys;
  unsigned image;
  int page, total;
  // Names each generated test by its key script.
  friend void PrintTo(const PagingCase& c, std::ostream* out) { *out << '"' << c.keys << '"'; }
};

class ArtistPaging : public FormNavigationTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(ArtistPaging, VisitsGeneralAnsiVgaEssayAndBack) {
  // Divisions 1 and 3 are ticked within pages 1..3, so page 2 is skipped: General (image 3), page
  // 1 (image 4), page 3 (image 6) and the Essay (image 11) make 4 pages.
  Select({1, 3});
  EXPECT_FALSE(RunForm(GetParam().keys, 3, 1));
  EXPECT_TRUE(Shows(GetParam().image));
  EXPECT_EQ(Row(25).substr(40, 38), PageCounter(GetParam().page, GetParam().total));
  EXPECT_EQ(Row(25).substr(15, 23) == "F10 to save application",
            GetParam().page == GetParam().total);
  // Each "{PgDn}" or "{PgUp}" is 6 characters, so the size over 6 counts the page changes, plus
  // the slide that brings the form in; e.g. "{PgDn}{PgDn}" gives 12 / 6 + 1 = 3.
  EXPECT_EQ(Slides(), 1 + static_cast<int>(std::string_view(GetParam().keys).size() / 6));
}

INSTANTIATE_TEST_SUITE_P(Keys, ArtistPaging,
                         ::testing::Values(PagingCase{"", 3, 1, 4}, PagingCase{"{PgDn}", 4, 2, 4},
                                           PagingCase{"{PgDn}{PgDn}", 6, 3, 4},
                                           PagingCase{"{PgDn}{PgDn}{PgDn}", 11, 4, 4},
                                           PagingCase{"{PgDn}{PgDn}{PgDn}{PgUp}", 6, 3, 4},
                                           PagingCase{"{PgDn}{PgDn}{PgDn}{PgUp}{PgUp}", 4, 2, 4},
                                           PagingCase{"{PgDn}{PgDn}{PgDn}{PgUp}{PgUp}{PgUp}", 3, 1,
                                                      4}));

TEST_F(FormNavigationTest, MusicianHasThreePagesShowingTheAnsiAnswers) {
  Select({9});
  record_.ansi.years = "12";
  // Only the Musician page lies in the range 9..9: General, Musician (image 15) and Essay make 3
  // pages, and the Musician page shows ansi.years padded with dots.
  EXPECT_FALSE(RunForm("{PgDn}", 9, 9));
  EXPECT_TRUE(Shows(15));
  EXPECT_EQ(Row(25).substr(40, 38), PageCounter(2, 3));
  EXPECT_EQ(Row(5).substr(56, 4), "12..");
  EXPECT_FALSE(RunForm("{PgDn}{PgDn}", 9, 9));
  EXPECT_TRUE(Shows(11));
  EXPECT_EQ(Row(25).substr(40, 38), PageCounter(3, 3));
}

TEST_F(FormNavigationTest, ProgrammerWithBbsModsOnly) {
  Select({6});
  // Of pages 4..6 only 6 is ticked, so the run shows General, page 6 (image 9) and the Essay.
  EXPECT_FALSE(RunForm("{PgDn}", 6, 4));
  EXPECT_TRUE(Shows(9));
  EXPECT_EQ(Row(25).substr(40, 38), PageCounter(2, 3));
  EXPECT_FALSE(RunForm("{PgDn}{PgDn}", 6, 4));
  EXPECT_TRUE(Shows(11));
  EXPECT_EQ(Row(25).substr(40, 38), PageCounter(3, 3));
}

TEST_F(FormNavigationTest, PgUpOnTheFirstPageRebuildsItWithoutASlide) {
  Select({});
  // The typed "abc" survives because the page is stored and rebuilt from the record, and the focus
  // returns to the handle field at column 18, row 16.
  EXPECT_FALSE(RunForm("abc{Tab}{PgUp}", 0, 0));
  EXPECT_EQ(Slides(), 1);
  EXPECT_EQ(Row(16).substr(17, 6), "abc...");
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{18, 16}));  // back in the first field
}

TEST_F(FormNavigationTest, PgDnOnTheLastPageRebuildsItWithoutASlide) {
  Select({});
  // Two slides: the one that brings the form in and the move to the Essay; the second PgDn leaves
  // the Essay where it is.
  EXPECT_FALSE(RunForm("{PgDn}essay{PgDn}", 0, 0));
  EXPECT_EQ(Slides(), 2);
  EXPECT_TRUE(Shows(11));
  EXPECT_EQ(machine_.pc.CursorPosition(), (CursorPos{2, 8}));
  EXPECT_EQ(record_.essay_lines[0], "essay");
}

TEST_F(FormNavigationTest, EscKeepsWhatWasTypedOnEveryPageAndBringsTheMenuBack) {
  Select({6});
  // Bob goes into the handle, 7 into page 6's first field and Hello into the Essay; after PgUp,
  // Tab reaches the second field of page 6, so every page keeps its answers across the moves.
  EXPECT_TRUE(RunForm("Bob{PgDn}7{PgDn}Hello{PgUp}{Tab}3{Esc}", 6, 4));
  EXPECT_EQ(record_.handle, "Bob");
  EXPECT_EQ(record_.bbs_mod.years_modding, "7");
  EXPECT_EQ(record_.bbs_mod.mods_done, "3");
  EXPECT_EQ(record_.essay_lines[0], "Hello");
  const auto menu = ScreenImageCells(kMenuScreenImage);
  EXPECT_TRUE(std::equal(menu.begin(), menu.end(), machine_.pc.TextVideoMemory().begin()));
  // Bit 0x20 of the VGA cursor start register turns the cursor off.
  EXPECT_EQ(machine_.pc.display().crtc(vga::kCursorStart) & 0x20,
            0x20);  // the cursor hidden
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FormNavigationTest, F10OnTheGeneralPageSavesAtOnce) {
  Select({1});
  record_.ansi.years = "5";
  // Tab moves past each field in order: handle, abbreviation, real name (left empty), then the
  // voice phone.
  EXPECT_FALSE(RunForm("Moth{Tab}ab{Tab}{Tab}5551234{F10}", 3, 1));
  EXPECT_TRUE(Shows(kThankYouImage));
  EXPECT_EQ(Row(16).substr(16, 46), "I have created AB-OMNi.APP in the current dir.");
  EXPECT_EQ(Entries(), (std::set<std::string>{"AB-OMNI.APP"}));
  const std::string file = testing::ReadFile(scratch() / "AB-OMNI.APP");
  EXPECT_NE(file.find("Handle        : Moth "), std::string::npos);
  EXPECT_NE(file.find("Voice Phone   : [555][1234           ]"), std::string::npos);
  EXPECT_NE(file.find("Years Drawing Ansi        : 5\r\n"), std::string::npos);
  // After the save the record holds the voice phone in its formatted shape.
  EXPECT_EQ(record_.voice_phone, "[555][1234           ]");
}

class ThankYouKeys : public FormNavigationTest,
                     public ::testing::WithParamInterface<const char*> {};

TEST_P(ThankYouKeys, OnlyEnterEscAndSpaceEndTheThankYouScreen) {
  Select({});
  // F10 saves and shows the thank-you screen; the keys after it leave that screen up.
  EXPECT_FALSE(RunForm("{F10}x{F1}{Tab}{Up}", 0, 0));  // all ignored
  EXPECT_TRUE(Shows(kThankYouImage));
  // Now with the same ignored keys and one that ends it.
  EXPECT_TRUE(RunForm(std::string("{F10}x{F1}{Tab}{Up}") + GetParam(), 0, 0));
  EXPECT_TRUE(Shows(kMenuScreenImage));
  EXPECT_TRUE(machine_.front_end.ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(Keys, ThankYouKeys,
                         ::testing::Values("{Enter}", "{Esc}", "{Space}", "{AltD}"));

TEST_F(FormNavigationTest, SysOpAnswerSwitchesTheBoardFieldsFromTheNextKey) {
  Select({});
  // Ten Downs move from the handle to the SysOp field, which is row 10 of the General page.
  const std::string to_sysop = "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}";
  // After y, Enter reaches the now-active board name; after n, Down skips both board fields to the
  // first group; Up returns to SysOp for the final y.
  EXPECT_TRUE(RunForm(to_sysop + "y{Enter}board{Up}n{Down}g1{Up}y{Esc}", 0, 0));
  EXPECT_TRUE(record_.sysop);
  EXPECT_EQ(record_.bbs_name, "board");
  EXPECT_EQ(record_.bbs_phone, "");
  EXPECT_EQ(record_.previous_groups[0], "g1");
}

TEST_F(FormNavigationTest, FreshGeneralPageDownFromSysOpSkipsTheBoardFields) {
  Select({});
  const std::string to_sysop = "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}";
  // On a fresh record the board fields start inactive, so one Down from SysOp lands on the first
  // previous group.
  EXPECT_TRUE(RunForm(to_sysop + "{Down}x{Esc}", 0, 0));
  EXPECT_EQ(record_.previous_groups[0], "x");
  EXPECT_EQ(record_.bbs_name, "");
}

TEST_F(FormNavigationTest, SecondSaveWritesTheSamePhones) {
  Select({});
  EXPECT_TRUE(
      RunForm("{Tab}ab{Tab}{Tab}5551234{Tab}12{Tab}{Tab}{Tab}{Tab}{Tab}"
              "{Tab}y{Tab}{Tab}9{F10}{Enter}",
              0, 0));
  const std::string first = testing::ReadFile(scratch() / "AB-OMNI.APP");
  EXPECT_NE(first.find("Voice Phone   : [555][1234           ]"), std::string::npos);
  EXPECT_NE(first.find("BBS Phone    : [9  ][            ]"), std::string::npos);

  // An empty script stops on the General page, which shows the formatted voice phone from the
  // record as typed.
  EXPECT_FALSE(RunForm("", 0, 0));
  EXPECT_EQ(Row(19).substr(16, 22), "[555][1234...........]");
  EXPECT_TRUE(RunForm("{F10}{Enter}", 0, 0));
  // Saving again from the formatted answers writes a byte-for-byte identical file.
  EXPECT_EQ(testing::ReadFile(scratch() / "AB-OMNI.APP"), first);
}

}  // namespace
}  // namespace omni
