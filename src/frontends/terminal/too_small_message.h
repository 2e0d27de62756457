#pragma once

#include <string>

#include "frontends/terminal/terminal_size.h"

namespace omni {

// The lines telling the user the terminal is too small for the 80x25 screen: the size needed and
// the size it has, wrapped at word boundaries to the terminal's width.
std::string TooSmallMessage(TerminalSize size);

}  // namespace omni
