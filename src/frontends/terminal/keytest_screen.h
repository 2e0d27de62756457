#pragma once

#include "platform/pc.h"

namespace omni {

// The key test: a screen for users whose terminal sends unusual keys. Each key pressed adds a
// line at the bottom holding the codes ReadKeyCode delivers for it, in decimal ("0 73" for PgUp,
// "97" for a). Esc pressed twice ends the process with exit code 0: no single key gives two Esc
// codes in a row (Alt+Esc is 0 1), so every key can be tried. Ctrl+C ends it as Ctrl-Break.
void RunKeyTest(Pc& pc);

}  // namespace omni
