#pragma once

#include "platform/save_destination.h"
#include "shell/session.h"
#include "testing/pc/headless_front_end.h"

namespace omni::testing {

// A run of omniapp on a virtual clock with a scripted keyboard, saving in the current directory.
struct HeadlessSession {
  HeadlessFrontEnd front_end;
  CurrentDirectory destination;
  Session session{Clock::Mode::kVirtual, front_end, destination};
  Pc& pc = session.pc();
};

// Runs omniapp in `session`, with the keys the test has typed, until the process ends, and
// gives its exit code. RunWholeProgram powers the PC on to the DOS prompt first;
// RunOmniAppToExit starts from whatever screen the test has set up. KeyScriptExhausted passes on
// when the program still waits for a key after the last one.
int RunWholeProgram(Session& session);
int RunOmniAppToExit(Session& session);

}  // namespace omni::testing
