#pragma once

#include <functional>

#include "record/application_record.h"

namespace omni {

// Remembers the cursor position and CurrentAttribute found at start-up; the program gives them
// back when it ends.
void SaveStartupCursor();

// The program from the title to the closing screen: the menu, a form run for every category the
// applicant confirms, and on Esc the closing screen and the applicant's own screen, cursor and
// colour back. Ends the process with exit code 0.
// `fill_answers`, when given, fills answers in once the record is cleared (a door fills in
// the caller's names).
[[noreturn]] void RunProgram(const std::function<void(ApplicationRecord&)>& fill_answers = {});

// omniapp as started from the DOS prompt: the text output's start-up, SaveStartupCursor and
// RunProgram.
[[noreturn]] void RunOmniApp();
// The same with answers filled in (see RunProgram).
[[noreturn]] void RunOmniAppFilled(const std::function<void(ApplicationRecord&)>& fill_answers);

}  // namespace omni
