#pragma once

#include <cstdint>
#include <string_view>

#include "platform/composed_frame.h"

namespace omni {

// How a terminal is told the cursor's shape: DECSCUSR (CSI n SP q) in the xterm family, CSI ? n c
// on the Linux console, which would print the q of a DECSCUSR.
enum class CursorControl : uint8_t { kDecscusr, kLinuxConsole };
CursorControl DetectCursorControl(const char* term);

// The sequence giving the terminal's cursor the display cursor's shape (a visible one): a
// blinking underline for the normal cursor; a block for taller ones, or on the Linux console the
// lower half and the full block it can show.
std::string_view CursorShapeSequence(CursorShape shape, CursorControl control);

}  // namespace omni
