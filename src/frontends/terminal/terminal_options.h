#pragma once

#include "frontends/terminal/output_profile.h"
#include "frontends/terminal/session_limits.h"

namespace omni {

// What the command line sets for a run in the terminal: the output profile asked for, and how
// long the session may last.
struct TerminalOptions {
  ProfileChoice profile = ProfileChoice::kAuto;
  SessionLimits::Settings limits;
};

}  // namespace omni
