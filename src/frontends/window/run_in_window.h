#pragma once

#include <functional>

#include "frontends/window/window_options.h"
#include "platform/front_end.h"

namespace omni {

// Runs `program` with a window as its front-end: loads the VGA font (a missing font is an error
// on standard error and gives 1 before any window opens), opens the window, runs the program
// until it returns (exit code 0) or ends the process (its exit code), closes the window, writes
// the exit report on standard error and gives the exit code. Needs no terminal.
int RunInWindow(const WindowOptions& options, const std::function<void(FrontEnd&)>& program);

}  // namespace omni
