/*
 * Chooses the cursor-shape escape sequence by terminal: the Linux console's CSI ? n c, or DECSCUSR
 * everywhere else.
 */
#include "frontends/terminal/cursor_control.h"

namespace omni {

CursorControl DetectCursorControl(const char* term) {
  // A missing TERM counts as an empty name and so selects DECSCUSR.
  const std::string_view terminal = term != nullptr ? term : "";
  return terminal == "linux" || terminal.starts_with("linux-") ? CursorControl::kLinuxConsole
                                                               : CursorControl::kDecscusr;
}

std::string_view CursorShapeSequence(CursorShape shape, CursorControl control) {
  if (control == CursorControl::kLinuxConsole) {
    return shape == CursorShape::kUnderline   ? "\x1b[?2c"
           : shape == CursorShape::kHalfBlock ? "\x1b[?4c"
                                              : "\x1b[?6c";
  }
  // DECSCUSR 3 is a blinking underline and 1 a blinking block.
  return shape == CursorShape::kUnderline ? "\x1b[3 q" : "\x1b[1 q";
}

}  // namespace omni
