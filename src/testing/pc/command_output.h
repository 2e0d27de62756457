#pragma once

#include <string>

namespace omni::testing {

// Runs `command` under sh and gives what it wrote on standard output (empty if it could not run).
std::string CommandOutput(const std::string& command);

}  // namespace omni::testing
