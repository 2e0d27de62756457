#pragma once

namespace omni::testing {

// Puts every piece of the program's run-long state back as a fresh run finds it: the application
// record, the menu state, the current attribute, the screen buffers, the palette tables and the
// toolkit's settings. The tests' main calls it before every test, so no test sees what an earlier
// one left behind, in whatever order they run.
void ResetProgramState();

}  // namespace omni::testing
