/*
 * Columns and rows of a terminal, zero by default, compared memberwise.
 */
#pragma once

namespace omni {

struct TerminalSize {
  int columns = 0, rows = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace omni
