// Must not build: the emulated PC sees none of the front-ends that show it.
#include "frontends/terminal/run_in_terminal.h"
