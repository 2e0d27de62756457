// Must not build: the form toolkit is part of the program, which sees no front-end.
#include "frontends/terminal/terminal_front_end.h"
