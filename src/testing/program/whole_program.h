#pragma once

namespace omni::testing {

// Runs omniapp on the installed headless PC, with the keys the test has typed, until the process
// ends, and gives its exit code. RunWholeProgram powers the PC on to the DOS prompt first;
// RunOmniAppToExit starts from whatever screen the test has set up. KeyScriptExhausted passes on
// when the program still waits for a key after the last one.
int RunWholeProgram();
int RunOmniAppToExit();

}  // namespace omni::testing
