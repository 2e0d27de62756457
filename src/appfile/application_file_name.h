#pragma once

#include <string>
#include <string_view>

#include "record/application_record.h"

namespace omni {

// Settles the abbreviation as the application file's name uses it: trailing blanks removed, "!!"
// when nothing is left, and any character that could lead the name out of the current directory
// or that a file system refuses (a slash, a backslash, a control character) turned into "_". The
// record keeps it so, so the file name, the file's abbreviation line and the completion message
// agree. Gives the settled text.
std::string_view SettleAbbreviation(Answer& abbreviation);

// The application file's name for a settled abbreviation: the abbreviation's code page 437
// characters as the system shows names, in UTF-8, and "-OMNI.APP". (The file's text and the
// record keep code page 437.)
std::string ApplicationFileName(std::string_view abbreviation);

}  // namespace omni
