#pragma once

#include <functional>

#include "frontends/terminal/terminal_options.h"
#include "platform/front_end.h"

namespace omni {

// Runs `program` with the terminal of standard input and output as its front-end: checks both
// are terminals and that TERM names one able to show a full screen (set, and not "dumb"),
// otherwise says so on standard error and gives 1 before anything is drawn; takes the terminal,
// runs the program until it returns (exit code 0) or ends the process (its exit code), gives the
// terminal back, writes the exit report on standard error and gives the exit code.
// The options choose the output profile and the session's limits.
int RunInTerminal(const std::function<void(FrontEnd&)>& program,
                  const TerminalOptions& options = {});

}  // namespace omni
