/*
 * Checks the saved file's text. A full record and an empty one must match stored files byte for
 * byte. A table of record cases each fills a fresh default record and saves it through the fixture
 * as the form would. Each case then checks the order of the section title lines, a run of
 * consecutive lines, or both. Every case starts from an untouched record, so a lambda sets only
 * what its case is about.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "appfile/application_file_test_support.h"
#include "record/application_record.h"

namespace omni {
namespace {

using ::testing::ElementsAreArray;
using testing::FormatPhonesForSave;
using testing::ReadFile;
using testing::SplitCrLfLines;
using testing::TestDataFile;

class ApplicationFileFormatTest : public testing::ApplicationFileTest {
 protected:
  // Saves the record as the form does on F10 and gives the lines of the file it names.
  std::vector<std::string> SaveAndReadLines() {
    // Phones are formatted first because the expected lines hold the picture form, such as
    // "[555][0001111     ]", not the typed digits.
    FormatPhonesForSave(record);
    // This is EXPECT rather than ASSERT because the helper returns a value; std::nullopt means the
    // save asked for no process end.
    EXPECT_EQ(SaveApplication(), std::nullopt);
    // The name is read from the record after the save, because saving settles the abbreviation in
    // place ("RL " becomes "RL"). The lines therefore come from the file actually written.
    return SplitCrLfLines(ReadFile(std::string(record.abbreviation.view()) + "-OMNI.APP"));
  }
};

// Count is deduced from the answer array alone, so a braced list with fewer texts still works. For
// example, {"iCE", "ACiD"} leaves the remaining answers set from empty views.
template <std::size_t Count>
void SetLines(std::array<Answer, Count>& lines, const std::array<std::string_view, Count>& texts) {
  std::copy(texts.begin(), texts.end(), lines.begin());
}

// Every answer filled, every division selected, sysop on: the whole layout in one file.
void FillFullApplication(ApplicationRecord& r) {
  // Every slot is set, including index 0, which the formatter's loop from 1 never reads, so each
  // division section is written.
  r.division_selected.fill(true);
  r.handle = "Red Lantern";
  // The trailing blank is trimmed on save, which is why the golden test reads "RL-OMNI.APP".
  r.abbreviation = "RL ";
  r.real_name = "Bj\x94rn M\x81ller";
  // These are digits as typed; FormatPhonesForSave turns them into the bracketed picture before
  // the save.
  r.voice_phone = "5551234567";
  r.data_phone = "5559876543";
  r.email_address = "moth@omni.example";
  r.city_state = "Oslo, Norway";
  r.age = "19";
  r.years_bbsing = "6";
  r.sysop = true;
  r.bbs_name = "The Lantern Room";
  r.bbs_phone = "5550001111";
  SetLines(r.previous_groups, {"iCE", "ACiD"});
  r.comments = "Eighty characters of comment fill this line up to its very end, no more, no less";

  AnsiArtistAnswers& ansi = r.ansi;
  ansi.years = "4";
  ansi.pieces_produced = "120";
  ansi.largest_piece = "300";
  ansi.time_per_piece = "2 hours";
  ansi.pieces_per_month = "6";
  ansi.favorite_program = "TheDraw";
  ansi.best_mode = "80x25";
  ansi.best_at = "Logos";
  ansi.favorite_artists = "Lord Jazz, Somms";
  SetLines(ansi.comments,
           {"First comment line", "Second comment line", "", "Fourth after an empty one"});

  RipscripArtistAnswers& rip = r.ripscrip;
  rip.years = "2";
  rip.pieces_produced = "15";
  rip.time_per_piece = "a day";
  rip.pieces_per_month = "3";
  rip.favorite_program = "RIPaint";
  rip.best_at = "Pics";
  rip.favorite_artists = "Nobody in particular";
  SetLines(rip.comments, {"RIP one", "RIP two", "RIP three", "RIP four"});

  VgaArtistAnswers& vga = r.vga;
  vga.years = "3";
  vga.pieces_produced = "40";
  vga.time_per_piece = "a week";
  vga.pieces_per_month = "2";
  SetLines(vga.favorite_programs, {"Deluxe Paint", "Autodesk Animator"});
  vga.best_mode = "320x200";
  vga.best_at = "Original Art";
  vga.favorite_artists = "Made, Visualize";
  SetLines(vga.comments, {"VGA one", "", "", "VGA four"});

  LoaderCoderAnswers& loader = r.loader_coder;
  loader.years_coding = "5";
  loader.programs_produced = "30";
  loader.time_per_program = "two weeks";
  loader.production_rate = "monthly";
  loader.crunch_size = "4k";
  loader.video_modes = "320x200, mode X";
  SetLines(loader.languages, {"Assembler", "Pascal"});
  SetLines(loader.effects, {"Scrollers", "Plasma", "Vectors"});
  SetLines(loader.comments, {"Loader one", "Loader two"});

  UtilityCoderAnswers& utility = r.utility_coder;
  utility.years_coding = "7";
  utility.programs_produced = "12";
  utility.time_per_program = "a month";
  utility.production_rate = "every other month";
  utility.operating_systems = "DOS, OS/2";
  SetLines(utility.languages, {"C", "C++"});
  SetLines(utility.wished_programs, {"Door games", "Mailers", "Packers"});
  SetLines(utility.comments, {"Util one", "Util two", "Util three"});

  BbsModAnswers& mod = r.bbs_mod;
  mod.years_modding = "2";
  mod.mods_done = "25";
  mod.time_per_mod = "an evening";
  mod.production_rate = "weekly";
  mod.bbs_software = "OBV/2, PCB";
  SetLines(mod.past_mods, {"New user voting", "Oneliners", "Top ten lists"});
  SetLines(mod.wished_mods, {"Message base tools", "File area tools", "Chat"});
  SetLines(mod.comments, {"Mod one", "Mod two"});

  CourierAnswers& courier = r.courier;
  courier.makes_calls = "Yes";
  courier.receives_calls = "No";
  courier.boards_per_month = "20";
  courier.best_time = "Evenings, CET";
  SetLines(courier.expertise, {"Codes", "Cells", "Bridges", "Outdials"});
  SetLines(courier.comments,
           {"Courier comment 1", "Courier comment 2", "Courier comment 3", "Courier comment 4",
            "Courier comment 5", "Courier comment 6", "Courier comment 7"});

  TelecomAnswers& telecom = r.telecom;
  telecom.years_telecom = "3";
  telecom.makes_cards = "Yes";
  telecom.makes_conferences = "Yes";
  telecom.sets_up_vmbs = "No";
  telecom.conference_rate = "weekly";
  telecom.card_rate = "never";
  telecom.card_kinds = "none";
  telecom.other_skills = "Scanning exchanges";
  SetLines(telecom.experience, {"Telecom one", "Telecom two", "Telecom three"});
  SetLines(telecom.comments, {"Tel one", "Tel two"});

  r.essay_lines[0] = "I would like to join OMNi because the group";
  r.essay_lines[1] = "makes the best art on the scene.";
  // essay_lines[2] stays empty and is skipped, while this line of one blank is kept, as the essay
  // record case checks.
  r.essay_lines[3] = " ";
  // Bytes above 127 check that the text is written exactly as the record holds it.
  r.essay_lines[4] = "\xC9\xCD\xCD\xBB a box from code page 437 \xC8\xCD\xCD\xBC";
}

// This test formats the phones directly instead of calling SaveAndReadLines, because the whole
// file is compared as bytes rather than split into lines.
TEST_F(ApplicationFileFormatTest, FullApplicationMatchesTheGoldenFileByteForByte) {
  FillFullApplication(record);
  FormatPhonesForSave(record);
  ASSERT_EQ(SaveApplication(), std::nullopt);
  EXPECT_EQ(ReadFile("RL-OMNI.APP"), TestDataFile("full_application.app"));
}

// An empty abbreviation settles to "!!", so the file read back is "!!-OMNI.APP".
TEST_F(ApplicationFileFormatTest, EmptyRecordMatchesTheExpectedFileByteForByte) {
  FormatPhonesForSave(record);
  ASSERT_EQ(SaveApplication(), std::nullopt);
  EXPECT_EQ(ReadFile("!!-OMNI.APP"), TestDataFile("empty_application.app"));
}

const std::string kAge = " Age          : ";
// An empty phone in the 22-character picture is padded to the 25-character left column and then
// gets one blank: 22 + 3 + 1 gives the four trailing blanks.
const std::string kEmptyPhone = "[   ][               ]    ";
const std::string kGeneralTitle =
    ",-' General Info  `---------------------------------------------------------.";
const std::string kCourierTitle =
    ",-' Courier Application  `-------------------------------------------------.";
const std::string kTelecomTitle =
    ",-' Telecom Application  `-------------------------------------------------.";
const std::string kMusicianTitle =
    ",-' Musician Application `--------------------------------------------------.";
const std::string kEssayTitle =
    ",-' Essay Section   `-------------------------------------------------------.";
// Every heading line is 77 characters wide: an opening mark, 75 blanks or dashes, and a closing
// mark.
const std::string kHeadingSide = "|" + std::string(75, ' ') + "|";
const std::string kHeadingBottom = "`" + std::string(75, '-') + "'";

struct RecordCase {
  std::string name;
  void (*fill)(ApplicationRecord&);
  std::vector<std::string> section_titles;  // the title lines in file order; empty: not checked
  std::vector<std::string> expected_run;    // lines that must appear one after the other
};

// The abbreviation cases trace the padding. "A" is 1 character, so it gets 24 blanks up to 25 plus
// the one blank, 25 in all; "!!" gets 23 plus one, 24 in all.
const RecordCase kRecordCases[] = {
    {"handle of 25 characters is followed by one blank",
     [](ApplicationRecord& r) { r.handle = std::string(25, 'h'); },
     {},
     {"Handle        : " + std::string(25, 'h') + " " + kAge}},
    {"handle of 26 characters is followed by no blank",
     [](ApplicationRecord& r) { r.handle = std::string(26, 'h'); },
     {},
     {"Handle        : " + std::string(26, 'h') + kAge}},
    {"handle of 30 characters runs into the age label",
     [](ApplicationRecord& r) {
       // At 30 characters the answer is past the 25-character width, so no blanks are added and
       // the age label follows at once.
       r.handle = std::string(30, 'h');
       r.age = "42";
     },
     {},
     {"Handle        : " + std::string(30, 'h') + kAge + "42"}},
    {"sysop shows board name and number",
     [](ApplicationRecord& r) {
       // Only with sysop set do the board name and number appear, in the right column of the data
       // and daytime phone lines.
       r.sysop = true;
       r.bbs_name = "Lantern";
       r.bbs_phone = "5550001111";
     },
     {},
     {"Voice Phone   : " + kEmptyPhone + " SysOp?       : Yes",
      "Data Phone    : " + kEmptyPhone + " BBS Name     : Lantern",
      "Daytime Phone : " + kEmptyPhone + " BBS Phone    : [555][0001111     ]"}},
    {"non-sysop leaves out board name and number whatever they hold",
     [](ApplicationRecord& r) {
       // sysop stays false here, so these answers must not appear although the record holds them.
       r.bbs_name = "Lantern";
       r.bbs_phone = "5550001111";
     },
     {},
     {"Voice Phone   : " + kEmptyPhone + " SysOp?       : No", "Data Phone    : " + kEmptyPhone,
      "Daytime Phone : " + kEmptyPhone}},
    {"Courier and Telecom both, Courier first, sharing the top line",
     [](ApplicationRecord& r) {
       // The expected titles show that division 7 gives the Courier section and 8 the Telecom
       // section. The run checks that the last courier comment is followed by an empty line, one
       // short top line and then the Telecom title.
       r.division_selected[7] = true;
       r.division_selected[8] = true;
       // The seventh comment line is the last one, so the run starts exactly where the Courier
       // section's answers end.
       r.courier.comments[6] = "last courier comment";
     },
     {kGeneralTitle, kCourierTitle, kTelecomTitle, kEssayTitle},
     {"last courier comment", "", "  ,-----------------------.", kTelecomTitle}},
    {"Telecom alone has no Courier section",
     [](ApplicationRecord& r) { r.division_selected[8] = true; },
     {kGeneralTitle, kTelecomTitle, kEssayTitle},
     {}},
    {"Musician prints the Ansi answers under its own labels",
     [](ApplicationRecord& r) {
       // Only the Ansi answer is set, yet 4 appears under the music label, so the Musician section
       // reads record.ansi.
       r.division_selected[9] = true;
       r.ansi.years = "4";
     },
     {kGeneralTitle, kMusicianTitle, kEssayTitle},
     {kMusicianTitle, kHeadingSide, kHeadingBottom, "", "Years tracking music      : 4"}},
    {"essay skips empty lines and keeps a line of one blank",
     [](ApplicationRecord& r) {
       // essay_lines[2] stays empty and is missing from the expected run, while essay_lines[4]
       // holds one blank and is kept. The run ends with an empty line and the first line of the
       // closing lines.
       r.essay_lines[0] = "first";
       r.essay_lines[1] = "second";
       r.essay_lines[3] = "fourth";
       r.essay_lines[4] = " ";
     },
     {},
     {kEssayTitle, kHeadingSide, kHeadingBottom, "", "first", "second", "fourth", " ", "",
      "                   ,---------------------------------------."}},
    {"abbreviation A and a blank is trimmed to A",
     [](ApplicationRecord& r) { r.abbreviation = "A "; },
     {},
     {"Abbreviation  : A" + std::string(25, ' ') + " Years BBSing : "}},
    {"abbreviation of blanks becomes !!",
     [](ApplicationRecord& r) { r.abbreviation = "  "; },
     {},
     {"Abbreviation  : !!" + std::string(24, ' ') + " Years BBSing : "}},
};

// gtest prints a failing parameter through this, so reports show the case's name rather than the
// struct's raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
  *os << c.name;
}

class RecordCaseTest : public ApplicationFileFormatTest,
                       public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordCaseTest, WritesTheExpectedLines) {
  const RecordCase& c = GetParam();
  c.fill(record);
  const std::vector<std::string> lines = SaveAndReadLines();
  // Title lines are picked out by their ",-' " start. The list must match exactly and in order, so
  // an extra, missing or misplaced section fails.
  if (!c.section_titles.empty()) {
    std::vector<std::string> titles;
    for (const std::string& line : lines) {
      if (line.starts_with(",-' ")) titles.push_back(line);
    }
    EXPECT_THAT(titles, ElementsAreArray(c.section_titles));
  }
  // std::search needs the expected lines one after the other, so any line in between fails the
  // case even when every expected line is present.
  if (!c.expected_run.empty()) {
    EXPECT_NE(std::search(lines.begin(), lines.end(), c.expected_run.begin(), c.expected_run.end()),
              lines.end())
        << "run starting \"" << c.expected_run.front() << "\" not found";
  }
}

// gtest accepts only letters, digits and underscores in test names, so only letters and digits are
// kept. "Telecom alone has no Courier section" becomes "TelecomalonehasnoCouriersection", and
// names must still differ afterwards.
INSTANTIATE_TEST_SUITE_P(Records, RecordCaseTest, ::testing::ValuesIn(kRecordCases),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param.name) {
                             // The cast keeps bytes above 127 from reaching isalnum as negative
                             // values, which it does not accept.
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace omni
