#pragma once

namespace omni {

// Saves the application record as the file named by the abbreviation and "-OMNI.APP" in the
// current directory, created or replaced. The abbreviation loses its trailing blanks ("!!" when
// nothing is left) and any character that could lead the name out of the current directory (a
// slash, a backslash, a control character) becomes "_"; the record keeps it so changed, so the
// file name, the file's abbreviation line and the completion message agree.
//
// Returns once the file is complete on disk. On any input/output failure the process ends
// (ExitProcess) with the error code (the system's error number, or 101 for a full disk) as exit
// code and a run-time error report naming it; an earlier file of the same name stays as it was.
void WriteApplicationFile();

}  // namespace omni
