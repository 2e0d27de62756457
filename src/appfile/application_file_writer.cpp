#include "appfile/application_file_writer.h"

#include <string>

#include "appfile/application_file_format.h"
#include "appfile/application_file_name.h"
#include "platform/pc.h"

namespace omni {

std::string WriteApplicationFile(ApplicationRecord& record, SaveDestination& destination) {
  const std::string_view abbreviation = SettleAbbreviation(record.abbreviation);
  const std::string name = ApplicationFileName(abbreviation);
  if (const auto error = destination.Save(name, ApplicationFileText(record))) {
    ExitProcess(error->code, "Runtime error " + std::to_string(error->code) + ": cannot write " +
                                 name + ": " + error->reason);
  }
  // The screen shows the name in the program's own spelling, the abbreviation as typed.
  return destination.SavedMessage(std::string(abbreviation) + "-OMNi.APP");
}

}  // namespace omni
