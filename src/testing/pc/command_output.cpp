/*
 * Runs a shell command and gathers its whole standard output.
 */
#include "testing/pc/command_output.h"

#include <array>
#include <cstdio>

namespace omni::testing {

std::string CommandOutput(const std::string& command) {
  std::string output;
  // If popen fails the result is empty, and pclose's exit status is never checked.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
      output.append(buffer.data(), n);
    }
    pclose(pipe);
  }
  return output;
}

}  // namespace omni::testing
