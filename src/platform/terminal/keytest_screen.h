#pragma once

namespace omni {

// The key test: a screen for users whose terminal sends unusual keys. Each key pressed adds a
// line at the bottom holding the codes ReadKeyCode delivers for it, in decimal ("0 73" for PgUp,
// "97" for a); Esc twice in a row ends the process with exit code 0.
void RunKeyTest();

}  // namespace omni
