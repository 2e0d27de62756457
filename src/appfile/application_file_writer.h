#pragma once

#include <string>

#include "platform/save_destination.h"
#include "record/application_record.h"

namespace omni {

// Saves the application record as the file named by the abbreviation and "-OMNI.APP"
// (ApplicationFileName) at `destination`, after settling the abbreviation (SettleAbbreviation),
// and gives the thank-you screen's sentence on where it went.
//
// Returns once the file is complete. On any input/output failure the process ends (ExitProcess)
// with the error code (the system's error number, or 101 for a full disk) as exit code and a
// run-time error report naming it; what the destination held before is kept as it was wherever
// it can be (the destination tells where).
std::string WriteApplicationFile(ApplicationRecord& record, SaveDestination& destination);

}  // namespace omni
