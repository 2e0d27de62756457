/*
 * Builds and reads back the fields of one form page at a time over the application record.
 * PageRows lays out a table of FieldRow entries for every page but the Essay; each entry points
 * into the record. BuildPage creates toolkit fields from the current page's entries and fills them
 * from the record. StorePage rebuilds the same table and writes each field's value back by index,
 * so both depend on every call yielding the same rows in the same order. The Essay page is a
 * single text area bound to the record's essay lines, and GeneralPageSysOpFields hands out the
 * SysOp field and the two fields built after it.
 */
#include "form/form_pages.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "form/picture_answer.h"
#include "record/application_record.h"
#include "toolkit/picture_field.h"
#include "toolkit/text_area.h"
#include "toolkit/text_field.h"

namespace omni {
namespace {

// Where a field's answer lives in the record; `sysop` is shown and typed as "Y" or "N".
using AnswerRef = std::variant<Answer*, PictureAnswer*, bool*>;

// The one extra rule BuildPage applies to a field, chosen in its switch.
enum class Setting : uint8_t {
  kNone,
  kUpperCase,  // letters appear and are stored as capitals
  kSysOp,      // takes only y, n, Y and N
  kBoard,      // active only when the applicant is a SysOp
};

// One field of a page: a text field of `width` cells holding up to `maximum` characters, or a
// picture field when `picture` is not empty.
struct FieldRow {
  // The column and row place the field on screen; width and maximum stay zero for picture fields.
  uint8_t column, row, width, maximum;
  std::string_view picture;
  AnswerRef answer;
  Setting setting = Setting::kNone;
};

// Counts on the division pages take four digit places, and those on the General page take three.
constexpr std::string_view kCountPicture = "####";
constexpr std::string_view kGeneralCountPicture = "###";

FieldRow Text(uint8_t column, uint8_t row, uint8_t width, uint8_t maximum, Answer& answer,
              Setting setting = Setting::kNone) {
  // Leaves the picture empty, which is what sends CreateField down its text-field path.
  return {column, row, width, maximum, {}, &answer, setting};
}

FieldRow Picture(uint8_t column, uint8_t row, std::string_view picture, PictureAnswer& answer,
                 Setting setting = Setting::kNone) {
  // Width and maximum are left zero because CreateField's picture path never reads them.
  return {column, row, 0, 0, picture, &answer, setting};
}

// Every page's fields over the record `a`, in the order the page visits them.
std::array<std::vector<FieldRow>, kEssayPage> PageRows(ApplicationRecord& a) {
  std::array<std::vector<FieldRow>, kEssayPage> pages;
  // Sixteen rows. The SysOp row (index 10) is written out in full because it points at a bool, and
  // the two kBoard rows must follow it directly for GeneralPageSysOpFields to find them.
  pages[0] = {
      Text(18, 16, 26, 50, a.handle),
      Text(18, 17, 2, 2, a.abbreviation, Setting::kUpperCase),
      Text(18, 18, 26, 50, a.real_name),
      Picture(17, 19, kPhonePicture, a.voice_phone),
      Picture(17, 20, kPhonePicture, a.data_phone),
      Picture(17, 21, kPhonePicture, a.daytime_phone),
      Text(18, 22, 26, 50, a.email_address),
      Text(18, 23, 26, 50, a.city_state),
      Picture(62, 16, kGeneralCountPicture, a.age),
      Picture(62, 17, kGeneralCountPicture, a.years_bbsing),
      {64, 18, 0, 0, "!", &a.sysop, Setting::kSysOp},
      Text(62, 19, 17, 50, a.bbs_name, Setting::kBoard),
      Picture(61, 20, kBoardPhonePicture, a.bbs_phone, Setting::kBoard),
      Text(47, 22, 32, 32, a.previous_groups[0]),
      Text(47, 23, 32, 32, a.previous_groups[1]),
      Text(24, 24, 55, 80, a.comments),
  };
  AnsiArtistAnswers& ansi = a.ansi;
  pages[1] = {
      Picture(57, 5, kCountPicture, ansi.years),
      Picture(57, 6, kCountPicture, ansi.pieces_produced),
      Picture(57, 7, kCountPicture, ansi.largest_piece),
      Text(57, 8, 22, 50, ansi.time_per_piece),
      Picture(57, 9, kCountPicture, ansi.pieces_per_month),
      Text(57, 10, 22, 50, ansi.favorite_program),
      Text(57, 11, 22, 50, ansi.best_mode),
      Text(2, 14, 77, 80, ansi.best_at),
      Text(2, 17, 77, 80, ansi.favorite_artists),
      Text(2, 20, 77, 77, ansi.comments[0]),
      Text(2, 21, 77, 77, ansi.comments[1]),
      Text(2, 22, 77, 77, ansi.comments[2]),
      Text(2, 23, 77, 77, ansi.comments[3]),
  };
  RipscripArtistAnswers& rip = a.ripscrip;
  pages[2] = {
      Picture(57, 5, kCountPicture, rip.years),
      Picture(57, 6, kCountPicture, rip.pieces_produced),
      Text(57, 7, 22, 50, rip.time_per_piece),
      Picture(57, 8, kCountPicture, rip.pieces_per_month),
      Text(57, 9, 22, 50, rip.favorite_program),
      Text(2, 12, 77, 80, rip.best_at),
      Text(2, 15, 77, 80, rip.favorite_artists),
      Text(2, 18, 77, 77, rip.comments[0]),
      Text(2, 19, 77, 77, rip.comments[1]),
      Text(2, 20, 77, 77, rip.comments[2]),
      Text(2, 21, 77, 77, rip.comments[3]),
  };
  VgaArtistAnswers& vga = a.vga;
  pages[3] = {
      Picture(57, 5, kCountPicture, vga.years),
      Picture(57, 6, kCountPicture, vga.pieces_produced),
      Text(57, 7, 22, 50, vga.time_per_piece),
      Picture(57, 8, kCountPicture, vga.pieces_per_month),
      Text(57, 9, 22, 50, vga.favorite_programs[0]),
      Text(57, 10, 22, 50, vga.favorite_programs[1]),
      Text(57, 11, 22, 50, vga.best_mode),
      Text(2, 14, 77, 80, vga.best_at),
      Text(2, 17, 77, 80, vga.favorite_artists),
      Text(2, 20, 77, 77, vga.comments[0]),
      Text(2, 21, 77, 77, vga.comments[1]),
      Text(2, 22, 77, 77, vga.comments[2]),
      Text(2, 23, 77, 77, vga.comments[3]),
  };
  LoaderCoderAnswers& loader = a.loader_coder;
  pages[4] = {
      Picture(57, 5, kCountPicture, loader.years_coding),
      Picture(57, 6, kCountPicture, loader.programs_produced),
      Text(57, 7, 22, 50, loader.time_per_program),
      Text(57, 8, 22, 50, loader.production_rate),
      Text(57, 9, 22, 50, loader.crunch_size),
      Text(57, 10, 22, 50, loader.video_modes),
      Text(2, 13, 77, 80, loader.languages[0]),
      Text(2, 14, 77, 80, loader.languages[1]),
      Text(2, 17, 77, 80, loader.effects[0]),
      Text(2, 18, 77, 80, loader.effects[1]),
      Text(2, 19, 77, 80, loader.effects[2]),
      Text(2, 22, 77, 80, loader.comments[0]),
      Text(2, 23, 77, 80, loader.comments[1]),
  };
  UtilityCoderAnswers& utility = a.utility_coder;
  pages[5] = {
      Picture(57, 5, kCountPicture, utility.years_coding),
      Picture(57, 6, kCountPicture, utility.programs_produced),
      Text(57, 7, 22, 50, utility.time_per_program),
      Text(57, 8, 22, 50, utility.production_rate),
      Text(57, 9, 22, 50, utility.operating_systems),
      Text(2, 12, 77, 80, utility.languages[0]),
      Text(2, 13, 77, 80, utility.languages[1]),
      Text(2, 16, 77, 80, utility.wished_programs[0]),
      Text(2, 17, 77, 80, utility.wished_programs[1]),
      Text(2, 18, 77, 80, utility.wished_programs[2]),
      Text(2, 21, 77, 80, utility.comments[0]),
      Text(2, 22, 77, 80, utility.comments[1]),
      Text(2, 23, 77, 80, utility.comments[2]),
  };
  BbsModAnswers& mod = a.bbs_mod;
  pages[6] = {
      Picture(57, 5, kCountPicture, mod.years_modding),
      Picture(57, 6, kCountPicture, mod.mods_done),
      Text(57, 7, 22, 50, mod.time_per_mod),
      Text(57, 8, 22, 50, mod.production_rate),
      Text(57, 9, 22, 50, mod.bbs_software),
      Text(2, 12, 77, 80, mod.past_mods[0]),
      Text(2, 13, 77, 80, mod.past_mods[1]),
      Text(2, 14, 77, 80, mod.past_mods[2]),
      Text(2, 17, 77, 80, mod.wished_mods[0]),
      Text(2, 18, 77, 80, mod.wished_mods[1]),
      Text(2, 19, 77, 80, mod.wished_mods[2]),
      Text(2, 22, 77, 80, mod.comments[0]),
      Text(2, 23, 77, 80, mod.comments[1]),
  };
  CourierAnswers& courier = a.courier;
  pages[7] = {
      Text(57, 5, 4, 4, courier.makes_calls),      Text(57, 6, 4, 4, courier.receives_calls),
      Text(57, 7, 4, 4, courier.boards_per_month), Text(57, 8, 22, 50, courier.best_time),
      Text(2, 11, 77, 80, courier.expertise[0]),   Text(2, 12, 77, 80, courier.expertise[1]),
      Text(2, 13, 77, 80, courier.expertise[2]),   Text(2, 14, 77, 80, courier.expertise[3]),
      Text(2, 17, 77, 80, courier.comments[0]),    Text(2, 18, 77, 80, courier.comments[1]),
      Text(2, 19, 77, 80, courier.comments[2]),    Text(2, 20, 77, 80, courier.comments[3]),
      Text(2, 21, 77, 80, courier.comments[4]),    Text(2, 22, 77, 80, courier.comments[5]),
      Text(2, 23, 77, 80, courier.comments[6]),
  };
  TelecomAnswers& telecom = a.telecom;
  pages[8] = {
      Text(57, 5, 4, 4, telecom.years_telecom),     Text(57, 6, 4, 4, telecom.makes_cards),
      Text(57, 7, 4, 4, telecom.makes_conferences), Text(57, 8, 4, 4, telecom.sets_up_vmbs),
      Text(57, 9, 22, 50, telecom.conference_rate), Text(57, 10, 22, 50, telecom.card_rate),
      Text(57, 11, 22, 50, telecom.card_kinds),     Text(2, 14, 77, 80, telecom.other_skills),
      Text(2, 17, 77, 80, telecom.experience[0]),   Text(2, 18, 77, 80, telecom.experience[1]),
      Text(2, 19, 77, 80, telecom.experience[2]),   Text(2, 22, 77, 80, telecom.comments[0]),
      Text(2, 23, 77, 80, telecom.comments[1]),
  };
  // The Musician page keeps its answers in the Ansi Artist section.
  pages[kMusicianPage] = {
      Picture(57, 5, kCountPicture, ansi.years),
      Picture(57, 6, kCountPicture, ansi.pieces_produced),
      Picture(57, 7, kCountPicture, ansi.largest_piece),
      Text(57, 8, 22, 50, ansi.time_per_piece),
      Picture(57, 9, kCountPicture, ansi.pieces_per_month),
      Text(57, 10, 22, 50, ansi.favorite_program),
      Text(2, 13, 77, 80, ansi.best_at),
      Text(2, 16, 77, 80, ansi.favorite_artists),
      Text(2, 19, 77, 77, ansi.best_mode),
      Text(2, 22, 77, 77, ansi.comments[0]),
      Text(2, 23, 77, 77, ansi.comments[1]),
  };
  return pages;
}

std::string_view AnswerText(const AnswerRef& answer) {
  // A bool shows as "Y" or "N"; the other answers give a view of the record's own text, so the
  // view lasts only until that answer changes.
  return std::visit(
      [](const auto* value) -> std::string_view {
        // Because the lambda takes `const auto*`, a bool answer arrives as `const bool*`.
        if constexpr (std::is_same_v<decltype(value), const bool*>) {
          return *value ? "Y" : "N";
        } else {
          return *value;
        }
      },
      answer);
}

// Only exactly "Y" stores true, so "N" or an emptied field stores false.
void StoreAnswer(const AnswerRef& answer, const std::string& value) {
  std::visit(
      [&value](auto* stored) {
        if constexpr (std::is_same_v<decltype(stored), bool*>) {
          *stored = value == "Y";
        } else {
          *stored = value;
        }
      },
      answer);
}

std::unique_ptr<Field> CreateField(Toolkit& toolkit, const FieldRow& row) {
  if (!row.picture.empty()) {
    auto field = CreatePictureField(toolkit, row.column, row.row, row.picture);
    // An answer kept in its formatted picture shape, as a save leaves it, opens showing only the
    // typed characters (e.g. "[555][1234 ...]" opens as 5551234).
    field->SetFieldValue(TypedCharacters(AnswerText(row.answer), row.picture));
    return field;
  }
  // A page never cuts an answer that another page let grow longer (the Musician page's lines
  // are longer than the Ansi Artist page's fields over the same answers).
  const std::string_view answer = AnswerText(row.answer);
  // Example: Musician stores 77 characters in ansi.best_mode, but the Ansi Artist field over it
  // allows 50; the maximum becomes 77, so StorePage writes all 77 back rather than a cut copy.
  const int maximum = std::max<int>(row.maximum, static_cast<int>(answer.size()));
  auto field = CreateTextField(toolkit, row.column, row.row, row.width, maximum);
  field->SetFieldValue(answer);
  return field;
}

}  // namespace

unsigned PageImage(uint8_t page) {
  // Indexed by FormPage number, so the page must be below kFormPageCount; e.g. Musician (9) is
  // drawn on image 15 and the Essay (10) on image 11.
  static constexpr std::array<unsigned, kFormPageCount> kImages = {3, 4,  5,  6,  7, 8,
                                                                   9, 10, 14, 15, 11};
  return kImages[page];
}

void FormPages::BuildPage(uint8_t current_page) {
  // Resetting destroys the previous page's fields and area, so items and SysOpFields taken before
  // this call no longer point at anything.
  built_ = BuiltPage{};
  built_.page = current_page;
  if (current_page == kEssayPage) {
    // 78 columns by 15 rows at column 2, row 8; the area edits the record's lines directly, and
    // rewrapping joins short lines, e.g. "first " and "second" become "first second".
    built_.essay = CreateTextArea(toolkit_, 2, 8, 78, 15, "");
    built_.essay->SetPadCharacter('.');
    built_.essay->AssignTextLines(std::span(record_.essay_lines), 78);
    built_.essay->RewrapText();
    // Items are non-owning pointers; the unique_ptrs in built_ own the objects.
    built_.items.push_back(built_.essay.get());
    return;
  }
  const auto rows = PageRows(record_);
  for (const FieldRow& row : rows[current_page]) {
    std::unique_ptr<Field> field = CreateField(toolkit_, row);
    field->SetPadCharacter('.');
    switch (row.setting) {
      case Setting::kUpperCase:
        // Letters become capitals both as they are typed and in the stored value.
        field->SetCaseWhileTyping(true);
        field->SetFieldCase(FieldCase::kUpper);
        break;
      case Setting::kSysOp:
        field->SetAllowedCharacters("ynYN");
        break;
      case Setting::kBoard:
        // A board field is active only if the record says SysOp at build time; ApplicationKeyHook
        // changes it while the page runs.
        field->SetFieldActive(record_.sysop);
        break;
      case Setting::kNone:
        break;
    }
    // Items and fields follow the row order, which is the order the page visits them and the order
    // StorePage uses to index.
    built_.items.push_back(field.get());
    built_.fields.push_back(std::move(field));
  }
}

void FormPages::StorePage(uint8_t current_page) {
  // Skips storing when the built page differs from the one asked for, so one page's fields are
  // never matched against another page's rows.
  if (current_page == kEssayPage || built_.page != current_page) return;
  const auto pages = PageRows(record_);
  const std::vector<FieldRow>& rows = pages[current_page];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Field i was built from row i, so each value goes back to the answer it was filled from.
    StoreAnswer(rows[i].answer, built_.fields[i]->GetFieldValue());
  }
}

std::optional<SysOpFields> FormPages::GeneralPageSysOpFields() {
  if (built_.page != kGeneralPage) return std::nullopt;
  // The SysOp row is followed by the two board rows.
  const auto pages = PageRows(record_);
  const std::vector<FieldRow>& rows = pages[kGeneralPage];
  // The index of the SysOp row in the General table, which is also its index among the built
  // fields.
  const auto sysop =
      std::find_if(rows.begin(), rows.end(),
                   [](const FieldRow& row) { return row.setting == Setting::kSysOp; }) -
      rows.begin();
  // References into built_.fields, valid until the next BuildPage.
  return SysOpFields{*built_.fields[sysop], *built_.fields[sysop + 1], *built_.fields[sysop + 2]};
}

}  // namespace omni
