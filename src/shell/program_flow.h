#pragma once

#include <functional>

#include "platform/front_end.h"
#include "platform/save_destination.h"
#include "record/application_record.h"
#include "shell/session.h"

namespace omni {

// Remembers the cursor position and CurrentAttribute found at start-up; the program gives them
// back when it ends.
void SaveStartupCursor(Session& session);

// The program from the title to the closing screen: the menu, a form run for every category the
// applicant confirms, and on Esc the closing screen and the applicant's own screen, cursor and
// colour back. Ends the process with exit code 0.
// `fill_answers`, when given, fills answers in once the record is cleared (a door fills in the
// caller's names).
using AnswerFill = std::function<void(ApplicationRecord&)>;
[[noreturn]] void RunProgram(Session& session, const AnswerFill& fill_answers = {});

// omniapp as started from the DOS prompt: the text output's start-up, SaveStartupCursor and
// RunProgram.
[[noreturn]] void RunOmniApp(Session& session, const AnswerFill& fill_answers = {});

// A session on a real clock shown by `front_end`, saving to `destination`: the PC powered on to
// the DOS prompt, and omniapp run from there.
[[noreturn]] void RunOmniAppSession(FrontEnd& front_end, SaveDestination& destination,
                                    const AnswerFill& fill_answers = {});

}  // namespace omni
