#pragma once

#include <array>

#include "base/fixed_text.h"

namespace omni {

// Answer capacities: ordinary answers, answers typed into a picture field, essay lines.
using Answer = FixedText<80>;
using PictureAnswer = FixedText<255>;
using EssayLine = FixedText<78>;

constexpr int kDivisionCount = 9;
constexpr int kEssayLineCount = 15;

struct AnsiArtistAnswers {  // also holds the Musician page's answers
  PictureAnswer years, pieces_produced, largest_piece;
  Answer time_per_piece;
  PictureAnswer pieces_per_month;
  Answer favorite_program, best_mode, best_at, favorite_artists;
  std::array<Answer, 4> comments;
};

struct RipscripArtistAnswers {
  PictureAnswer years, pieces_produced;
  Answer time_per_piece;
  PictureAnswer pieces_per_month;
  Answer favorite_program, best_at, favorite_artists;
  std::array<Answer, 4> comments;
};

struct VgaArtistAnswers {
  PictureAnswer years, pieces_produced;
  Answer time_per_piece;
  PictureAnswer pieces_per_month;
  std::array<Answer, 2> favorite_programs;
  Answer best_mode, best_at, favorite_artists;
  std::array<Answer, 4> comments;
};

struct LoaderCoderAnswers {
  PictureAnswer years_coding, programs_produced;
  Answer time_per_program, production_rate, crunch_size, video_modes;
  std::array<Answer, 2> languages;
  std::array<Answer, 3> effects;
  std::array<Answer, 2> comments;
};

struct UtilityCoderAnswers {
  PictureAnswer years_coding, programs_produced;
  Answer time_per_program, production_rate, operating_systems;
  std::array<Answer, 2> languages;
  std::array<Answer, 3> wished_programs;
  std::array<Answer, 3> comments;
};

struct BbsModAnswers {
  PictureAnswer years_modding, mods_done;
  Answer time_per_mod, production_rate, bbs_software;
  std::array<Answer, 3> past_mods;
  std::array<Answer, 3> wished_mods;
  std::array<Answer, 2> comments;
};

struct CourierAnswers {
  Answer makes_calls, receives_calls, boards_per_month, best_time;
  std::array<Answer, 4> expertise;
  std::array<Answer, 7> comments;
};

struct TelecomAnswers {
  Answer years_telecom, makes_cards, makes_conferences, sets_up_vmbs;
  Answer conference_rate, card_rate, card_kinds, other_skills;
  std::array<Answer, 3> experience;
  std::array<Answer, 2> comments;
};

// Everything the applicant enters during one run: the divisions of the form run in progress and
// every answer of every page. One static instance lives for the whole run.
struct ApplicationRecord {
  // Indexed 1-9 by the division's form page; entry 0 is unused.
  std::array<bool, kDivisionCount + 1> division_selected{};

  Answer handle, abbreviation, real_name;
  PictureAnswer voice_phone, data_phone, daytime_phone;
  Answer email_address, city_state;
  PictureAnswer age, years_bbsing;
  bool sysop = false;
  Answer bbs_name;
  PictureAnswer bbs_phone;
  std::array<Answer, 2> previous_groups;
  Answer comments;

  AnsiArtistAnswers ansi;
  RipscripArtistAnswers ripscrip;
  VgaArtistAnswers vga;
  LoaderCoderAnswers loader_coder;
  UtilityCoderAnswers utility_coder;
  BbsModAnswers bbs_mod;
  CourierAnswers courier;
  TelecomAnswers telecom;

  std::array<EssayLine, kEssayLineCount> essay_lines;
};

// Empties every answer and sets `sysop` false; the division flags are the menu's to clear.
void ClearApplication(ApplicationRecord& record);

}  // namespace omni
