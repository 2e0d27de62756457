#pragma once

#include <span>

namespace omni {

// Runs omniapp as its command line asks and gives the exit status.
int RunCommandLine(std::span<char*> arguments);

}  // namespace omni
