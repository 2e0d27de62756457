/*
 * Settles the record's abbreviation in place and builds the file name from it. Trailing blanks are
 * removed, and an empty result becomes "!!". Bytes below 32, byte 127, '/' and '\' each become
 * '_', so "../" settles to ".._". The name turns each code page 437 byte into UTF-8 and appends
 * "-OMNI.APP".
 */
#include "appfile/application_file_name.h"

#include <algorithm>
#include <cstdint>

#include "appfile/trim_trailing_blanks.h"
#include "base/cp437.h"

namespace omni {
namespace {

constexpr std::string_view kFileSuffix = "-OMNI.APP";
constexpr std::string_view kNoAbbreviation = "!!";
constexpr char kNameSafeCharacter = '_';

bool IsUnsafeInFileName(char c) {
  const auto code = static_cast<uint8_t>(c);
  return code < 32 || code == 127 || c == '/' || c == '\\';
}

}  // namespace

std::string_view SettleAbbreviation(Answer& abbreviation) {
  TrimTrailingBlanks(abbreviation);
  if (abbreviation.empty()) abbreviation = kNoAbbreviation;
  std::string safe(abbreviation.view());
  std::replace_if(safe.begin(), safe.end(), IsUnsafeInFileName, kNameSafeCharacter);
  abbreviation = safe;
  return abbreviation.view();
}

std::string ApplicationFileName(std::string_view abbreviation) {
  std::string name;
  for (const char c : abbreviation) AppendUtf8(name, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return name.append(kFileSuffix);
}

}  // namespace omni
