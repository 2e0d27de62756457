#pragma once

namespace omni {

// Saves the application record as the file named by the abbreviation and "-OMNI.APP"
// (ApplicationFileName) where the run saves (SaveDestinationInUse: by default the current
// directory, created or replaced), after settling the abbreviation (SettleAbbreviation).
//
// Returns once the file is complete on disk. On any input/output failure the process ends
// (ExitProcess) with the error code (the system's error number, or 101 for a full disk) as exit
// code and a run-time error report naming it; an earlier file of the same name is kept as it was
// wherever the save replaces it by a new file (WriteWholeFile tells where).
void WriteApplicationFile();

}  // namespace omni
