#pragma once

#include <functional>

namespace omni {

// Runs `program` on an emulated PC shown in the terminal of standard input and output: checks
// both are terminals and that TERM names one able to show a full screen (set, and not "dumb"),
// otherwise says so on standard error and gives 1 before anything is drawn; takes the terminal,
// powers the PC on to the DOS prompt, runs the program until it returns (exit code 0) or ends the
// process (its exit code), gives the terminal back, writes the exit report on standard error and
// gives the exit code.
int RunInTerminal(const std::function<void()>& program);

}  // namespace omni
