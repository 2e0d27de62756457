/*
 * Decides the starting output profile: an explicit choice wins, and kAuto picks classic only when
 * TERM names an ANSI-BBS terminal.
 */
#include "frontends/terminal/output_profile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace omni {

bool NamesAnsiBbsTerminal(const char* term) {
  if (term == nullptr) return false;
  const std::string_view name = term;
  // Names whose variants (pcansi-25, syncterm-256, ansi-bbs) are ANSI-BBS terminals too.
  constexpr std::array<std::string_view, 6> kFamilies = {"ansi-bbs", "ansi.sys", "pcansi",
                                                         "pc3",      "syncterm", "netrunner"};
  // The three short names must match exactly, because a prefix test on "ansi" would also catch
  // names such as ansi-mono-x; the families match any name that starts with them.
  return name == "ansi" || name == "cterm" || name == "bansi" ||
         std::any_of(kFamilies.begin(), kFamilies.end(),
                     [name](std::string_view family) { return name.starts_with(family); });
}

OutputProfile StartingProfile(ProfileChoice choice, const char* term) {
  switch (choice) {
    case ProfileChoice::kModern:
      return OutputProfile::kModern;
    case ProfileChoice::kClassic:
      return OutputProfile::kClassic;
    case ProfileChoice::kAuto:
      break;
  }
  return NamesAnsiBbsTerminal(term) ? OutputProfile::kClassic : OutputProfile::kModern;
}

}  // namespace omni
