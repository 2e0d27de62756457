#include "appfile/application_file_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "appfile/application_file_format.h"
#include "appfile/trim_trailing_blanks.h"
#include "form/record/application_record.h"
#include "platform/dos_files.h"
#include "platform/pc.h"

namespace omni {
namespace {

constexpr std::string_view kFileSuffix = "-OMNI.APP";
constexpr std::string_view kNoAbbreviation = "!!";
constexpr char kNameSafeCharacter = '_';

// Characters that would turn the name into a path (or one a file system refuses or garbles).
bool IsUnsafeInFileName(char c) {
  const auto code = static_cast<uint8_t>(c);
  return code < 32 || code == 127 || c == '/' || c == '\\';
}

void PrepareAbbreviation(Answer& abbreviation) {
  TrimTrailingBlanks(abbreviation);
  if (abbreviation.empty()) abbreviation = kNoAbbreviation;
  std::string safe(abbreviation.view());
  std::replace_if(safe.begin(), safe.end(), IsUnsafeInFileName, kNameSafeCharacter);
  abbreviation = safe;
}

}  // namespace

void WriteApplicationFile() {
  ApplicationRecord& record = Application();
  PrepareAbbreviation(record.abbreviation);
  const std::string name = std::string(record.abbreviation.view()).append(kFileSuffix);
  if (const auto error = WriteWholeFile(name, ApplicationFileText(record))) {
    ExitProcess(error->code, "Runtime error " + std::to_string(error->code) + ": cannot write " +
                                 name + ": " + error->reason);
  }
}

}  // namespace omni
