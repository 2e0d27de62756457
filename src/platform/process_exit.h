#pragma once

#include <cstdio>
#include <string>

namespace omni {

// Ending the process: thrown by ExitProcess and caught in main, so every way out unwinds through
// the front-end's cleanup and tests can run the whole program in-process.
struct ProcessExit {
  int code = 0;
  std::string report;  // printed on standard error once the terminal is given back
};

// Prints the report of an ended process, if any, as a line on standard error; gives its code.
inline int ReportProcessExit(const ProcessExit& exit) {
  if (!exit.report.empty()) {
    std::fputs(exit.report.c_str(), stderr);
    if (exit.report.back() != '\n') std::fputc('\n', stderr);
  }
  return exit.code;
}

}  // namespace omni
