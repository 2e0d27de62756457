#include "appfile/application_file_writer.h"

#include <string>

#include "appfile/application_file_format.h"
#include "appfile/application_file_name.h"
#include "appfile/save_destination_in_use.h"
#include "platform/pc.h"
#include "record/application_record.h"

namespace omni {

void WriteApplicationFile() {
  ApplicationRecord& record = Application();
  const std::string name = ApplicationFileName(SettleAbbreviation(record.abbreviation));
  if (const auto error = SaveDestinationInUse().Save(name, ApplicationFileText(record))) {
    ExitProcess(error->code, "Runtime error " + std::to_string(error->code) + ": cannot write " +
                                 name + ": " + error->reason);
  }
}

}  // namespace omni
