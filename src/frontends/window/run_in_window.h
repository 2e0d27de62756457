#pragma once

#include <functional>

#include "frontends/window/window_options.h"

namespace omni {

// Runs `program` on an emulated PC shown in a window: loads the VGA font (a missing font is an
// error on standard error and gives 1 before any window opens), opens the window, powers the PC
// on to the DOS prompt, runs the program until it returns (exit code 0) or ends the process (its
// exit code), closes the window, writes the exit report on standard error and gives the exit
// code. Needs no terminal.
int RunInWindow(const WindowOptions& options, const std::function<void()>& program);

}  // namespace omni
