/*
 * Hands all argc arguments, the program name included, to RunCommandLine.
 */
#include <span>

#include "command_line/command_line.h"

int main(int argc, char** argv) {
  return omni::RunCommandLine(std::span<char*>(argv, argc));
}
