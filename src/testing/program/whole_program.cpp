/*
 * Runs omniapp inside a test to the point where it ends the process, and turns the ProcessExit it
 * throws for that into a return value.
 */
#include "testing/program/whole_program.h"

#include "platform/dos_prompt.h"
#include "platform/process_exit.h"
#include "shell/program_flow.h"

namespace omni::testing {

int RunWholeProgram(Session& session) {
  PowerOnToDosPrompt(session.pc());
  return RunOmniAppToExit(session);
}

int RunOmniAppToExit(Session& session) {
  try {
    // Ends only by throwing ProcessExit; any other exception, such as KeyScriptExhausted, passes
    // on to the caller.
    RunOmniApp(session);
  } catch (const ProcessExit& exit) {
    return exit.code;
  }
}

}  // namespace omni::testing
