// Must not build: the emulated PC needs nothing but the standard library.
#include <SDL.h>
