#pragma once

#include <string>

namespace omni {

// Ending the process: thrown by ExitProcess and caught in main, so every way out unwinds through
// the front-end's cleanup and tests can run the whole program in-process.
struct ProcessExit {
  int code = 0;
  std::string report;  // printed on standard error once the terminal is given back
};

}  // namespace omni
