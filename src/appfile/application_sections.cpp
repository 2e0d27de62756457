/*
 * Builds the sections of the application file from the record: a general section, one section per
 * division and an essay section, each a heading followed by its lines in file order. Each
 * division's lines come from its own builder function, chosen through a table indexed by division
 * number. The lines hold string views into the record's answers and into static label literals, so
 * a Section must not outlive the record it was built from.
 */
#include "appfile/application_sections.h"

#include <array>

namespace omni {
namespace {

using Lines = std::vector<SectionLine>;

// A line whose every part is empty; it closes each group of questions and each section with a
// blank line.
constexpr SectionLine kEmptyLine{};
// Paired lines put a second label and answer on the same line, padded so that the second labels of
// the general section start in one column.
constexpr Fill kPaired = Fill::kLeftColumn;

// A label ending in ": " is followed by its answer on the same line, and the blanks inside the
// labels of a group give them equal lengths so the answers start in one column. A question line
// has no answer; its answers follow as lines with an empty label, one line for each stored row of
// a multi-row answer.
Lines AnsiArtistLines(const ApplicationRecord& record) {
  // A reference, so the returned lines view these answers in place.
  const AnsiArtistAnswers& a = record.ansi;
  return {
      {"Years Drawing Ansi        : ", a.years},
      {"Number of pieces produced : ", a.pieces_produced},
      {"How long is your largest ansi?                    : ", a.largest_piece},
      {"How much time does it take to complete one ansi?  : ", a.time_per_piece},
      {"How many pieces can you produce in one month?     : ", a.pieces_per_month},
      {"What is your favorite drawing program? : ", a.favorite_program},
      {"What is your best drawing mode?        : ", a.best_mode},
      kEmptyLine,
      {"What are you best at (logos, pics, original art, etc):"},
      {"", a.best_at},
      kEmptyLine,
      {"Who are your favorite ANSI Artists?:"},
      {"", a.favorite_artists},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      {"", a.comments[2]},
      {"", a.comments[3]},
      kEmptyLine,
  };
}

// Same shape as the Ansi page, without the largest-piece and best-mode questions.
Lines RipscripArtistLines(const ApplicationRecord& record) {
  const RipscripArtistAnswers& a = record.ripscrip;
  return {
      {"Years Drawing RIP         : ", a.years},
      {"Number of pieces produced : ", a.pieces_produced},
      {"How much time does it take to complete one RIP?   : ", a.time_per_piece},
      {"How many pieces can you produce in one month?     : ", a.pieces_per_month},
      {"What is your favorite drawing program? : ", a.favorite_program},
      kEmptyLine,
      {"What are you best at (logos, pics, original art, etc):"},
      {"", a.best_at},
      kEmptyLine,
      {"Who are your favorite RIPscrip Artists?:"},
      {"", a.favorite_artists},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      {"", a.comments[2]},
      {"", a.comments[3]},
      kEmptyLine,
  };
}

// Like the Ansi page without the largest-piece question; the two favorite programs share one line,
// joined by a single blank through Fill::kNone and a " " second label.
Lines VgaArtistLines(const ApplicationRecord& record) {
  const VgaArtistAnswers& a = record.vga;
  return {
      {"Years Drawing VGA         : ", a.years},
      {"Number of pieces produced : ", a.pieces_produced},
      {"How much time does it take to complete one VGA?   : ", a.time_per_piece},
      {"How many pieces can you produce in one month?     : ", a.pieces_per_month},
      {"What are your favorite drawing programs? : ", a.favorite_programs[0], Fill::kNone, " ",
       a.favorite_programs[1]},
      {"What is your best drawing mode?          : ", a.best_mode},
      kEmptyLine,
      {"What are you best at (logos, pics, original art, etc):"},
      {"", a.best_at},
      kEmptyLine,
      {"Who are your favorite VGA Artists?:"},
      {"", a.favorite_artists},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      {"", a.comments[2]},
      {"", a.comments[3]},
      kEmptyLine,
  };
}

// Every row of a multi-row answer is listed here, filled or not: two for languages, three for
// effects and two for comments.
Lines LoaderCoderLines(const ApplicationRecord& record) {
  const LoaderCoderAnswers& a = record.loader_coder;
  return {
      {"Years Coding                : ", a.years_coding},
      {"Number of programs produced : ", a.programs_produced},
      {"How much time does it take to code a loader?      : ", a.time_per_program},
      {"How many programs can you produce in one month?   : ", a.production_rate},
      {"How small can you usually crunch a loader? : ", a.crunch_size},
      {"What video modes can you code in?          : ", a.video_modes},
      kEmptyLine,
      {"What programming languages are you fluent in?"},
      {"", a.languages[0]},
      {"", a.languages[1]},
      kEmptyLine,
      {"What kind of effects can you code?: "},
      {"", a.effects[0]},
      {"", a.effects[1]},
      {"", a.effects[2]},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      kEmptyLine,
  };
}

// Like the loader page, but it asks for target operating systems instead of crunch size and video
// modes, and it has three comment rows.
Lines UtilityCoderLines(const ApplicationRecord& record) {
  const UtilityCoderAnswers& a = record.utility_coder;
  return {
      {"Years Coding                : ", a.years_coding},
      {"Number of programs produced : ", a.programs_produced},
      {"How much time does it take to code a utility?     : ", a.time_per_program},
      {"How many programs can you produce in one month?   : ", a.production_rate},
      {"What OS's do you code utilities for?       : ", a.operating_systems},
      kEmptyLine,
      {"What programming languages are you fluent in?"},
      {"", a.languages[0]},
      {"", a.languages[1]},
      kEmptyLine,
      {"What kind of programs do you wish to code for OMNi?:"},
      {"", a.wished_programs[0]},
      {"", a.wished_programs[1]},
      {"", a.wished_programs[2]},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      {"", a.comments[2]},
      kEmptyLine,
  };
}

// Three rows each for past and wished mods, and two for comments.
Lines BbsModLines(const ApplicationRecord& record) {
  const BbsModAnswers& a = record.bbs_mod;
  return {
      {"Years Modding               : ", a.years_modding},
      {"Number of mods done?        : ", a.mods_done},
      {"How much time does it take to mod something? : ", a.time_per_mod},
      {"How often can you produce a mod for OMNiUM?  : ", a.production_rate},
      {"What BBS software can you mod? : ", a.bbs_software},
      kEmptyLine,
      {"Describe some BBS Modifications you have done in the past:"},
      {"", a.past_mods[0]},
      {"", a.past_mods[1]},
      {"", a.past_mods[2]},
      kEmptyLine,
      {"What kind of modifications can you develop/wish to develop under OMNiUM?"},
      {"", a.wished_mods[0]},
      {"", a.wished_mods[1]},
      {"", a.wished_mods[2]},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      kEmptyLine,
  };
}

// The courier page asks no years or counts of work, and its comments take seven rows, the most of
// any builder in this file.
Lines CourierLines(const ApplicationRecord& record) {
  const CourierAnswers& a = record.courier;
  return {
      {"Are you willing to make calls around the clock?     : ", a.makes_calls},
      {"Are you willing to receive calls around the clock?  : ", a.receives_calls},
      {"How many boards can you u/l the pack to each month? : ", a.boards_per_month},
      {"What is the best time to reach you? : ", a.best_time},
      kEmptyLine,
      {"What are your fields of expertise? (codes/cells/etc)"},
      {"", a.expertise[0]},
      {"", a.expertise[1]},
      {"", a.expertise[2]},
      {"", a.expertise[3]},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      {"", a.comments[2]},
      {"", a.comments[3]},
      {"", a.comments[4]},
      {"", a.comments[5]},
      {"", a.comments[6]},
      kEmptyLine,
  };
}

// One line for other skills, three rows of experience and two of comments.
Lines TelecomLines(const ApplicationRecord& record) {
  const TelecomAnswers& a = record.telecom;
  return {
      {"Years working in Telecom    : ", a.years_telecom},
      {"Can you make cards?         : ", a.makes_cards},
      {"Can you make conferences?   : ", a.makes_conferences},
      {"Can you set up VMB's?       : ", a.sets_up_vmbs},
      {"How often (if at all) can you make conferences? : ", a.conference_rate},
      {"How often (if at all) can you set up cards?     : ", a.card_rate},
      {"What kind of cards can you set up?              : ", a.card_kinds},
      kEmptyLine,
      {"Describe shortly any other skills you have that OMNi Telecom may be after :"},
      {"", a.other_skills},
      kEmptyLine,
      {"Describe shortly your previous telecom experience (if any) :"},
      {"", a.experience[0]},
      {"", a.experience[1]},
      {"", a.experience[2]},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      kEmptyLine,
  };
}

// The Musician page keeps its answers in the Ansi Artist answers.
Lines MusicianLines(const ApplicationRecord& record) {
  // The fields are reused under musician labels: years holds years tracking, pieces_produced the
  // songs composed, largest_piece the longest tune in minutes, best_at the preferred style and
  // best_mode the strongest and weakest points. Only the first two comment rows are printed.
  const AnsiArtistAnswers& a = record.ansi;
  return {
      {"Years tracking music      : ", a.years},
      {"Number of songs composed  : ", a.pieces_produced},
      {"How long is your largest tune, in minutes (approx.) : ", a.largest_piece},
      {"How long does it take you to complete one song?     : ", a.time_per_piece},
      {"How many songs can you compose for OMNi/sOnare    : ", a.pieces_per_month},
      {"What is your favorite tracking program? : ", a.favorite_program},
      kEmptyLine,
      {"Preferred music style :"},
      {"", a.best_at},
      kEmptyLine,
      {"Favorite computer musicians :"},
      {"", a.favorite_artists},
      kEmptyLine,
      {"What would you consider your strongest/weakest points :"},
      {"", a.best_mode},
      kEmptyLine,
      {"Additional Comments:"},
      {"", a.comments[0]},
      {"", a.comments[1]},
      kEmptyLine,
  };
}

// The line tables of the divisions, indexed by division (1-9; entry 0 is unused).
constexpr std::array<Lines (*)(const ApplicationRecord&), kDivisionCount + 1> kDivisionLines = {
    nullptr,           AnsiArtistLines, RipscripArtistLines, VgaArtistLines, LoaderCoderLines,
    UtilityCoderLines, BbsModLines,     CourierLines,        TelecomLines,   MusicianLines,
};

}  // namespace

Section GeneralSection(const ApplicationRecord& r) {
  // Board name and number are part of the application only for a SysOp.
  const auto if_sysop = [&r](std::string_view text) { return r.sysop ? text : std::string_view(); };
  // For a non-SysOp, if_sysop empties the BBS name and phone pairs, so those two lines carry only
  // their phone. "Yes" and "No" are literals, so their views stay valid after return.
  return {
      kGeneralHeading,
      {
          {"Handle        : ", r.handle, kPaired, " Age          : ", r.age},
          {"Abbreviation  : ", r.abbreviation, kPaired, " Years BBSing : ", r.years_bbsing},
          {"Real Name     : ", r.real_name},
          {"Voice Phone   : ", r.voice_phone, kPaired, " SysOp?       : ", r.sysop ? "Yes" : "No"},
          {"Data Phone    : ", r.data_phone, kPaired, if_sysop(" BBS Name     : "),
           if_sysop(r.bbs_name)},
          {"Daytime Phone : ", r.daytime_phone, kPaired, if_sysop(" BBS Phone    : "),
           if_sysop(r.bbs_phone)},
          {"Email Address : ", r.email_address},
          {"City, State   : ", r.city_state},
          {"Previous Groups: ", r.previous_groups[0], Fill::kNone, " ", r.previous_groups[1]},
          {"Comments: "},
          {"", r.comments},
          kEmptyLine,
      }};
}

// Precondition: division is 1-9. Entry 0 of the table has no builder. Example: division 9 pairs
// kDivisionHeadings[9] with MusicianLines.
Section DivisionSection(int division, const ApplicationRecord& record) {
  return {kDivisionHeadings[division], kDivisionLines[division](record)};
}

Section EssaySection(const ApplicationRecord& record) {
  Section section{kEssayHeading, {}};
  for (const EssayLine& line : record.essay_lines) {
    if (!line.empty()) section.lines.push_back({"", line});
  }
  // This is appended even when every essay row is empty, so the section always has at least one
  // line.
  section.lines.push_back(kEmptyLine);
  return section;
}

}  // namespace omni
