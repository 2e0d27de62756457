#pragma once

#include <optional>

#include "frontends/terminal/cursor_control.h"
#include "frontends/terminal/output_profile.h"
#include "frontends/terminal/terminal_size.h"

// The terminal's modes while the program runs on it: raw input (no echo, no line editing, no
// signals from keys, so Ctrl+C and Ctrl+Z arrive as bytes), the alternate screen, bracketed paste,
// and Alt sending an ESC prefix (xterm's metaSendsEscape). Leaving gives every one of them back.
// The saved settings are process-wide by nature: the signal handlers must reach them to give the
// terminal back from wherever the process ends.
namespace omni::terminal_mode {

// Saves the terminal's settings and enters the program's modes. False, with nothing changed,
// when `input_fd` is not a terminal. Entering again while entered re-applies the modes (after
// the process was stopped and continued, its shell may have changed them). An ANSI-BBS terminal
// (the classic profile) gets raw input alone.
bool Enter(int input_fd, int output_fd, CursorControl cursor_control,
           OutputProfile profile = OutputProfile::kModern);

// The terminal has turned out to be an ANSI-BBS one: the modes entered are undone where it has
// them, and leaving leaves it as a door leaves its BBS's terminal.
void SwitchToClassic();

// Gives the terminal back as it was: the normal screen, the saved settings, the user's cursor.
// Safe to call from a signal handler, and any number of times.
void Leave();

bool Entered();

// The terminal's size as its device tells it; nothing when it cannot (a pseudo-terminal whose
// far end never set it says 0x0).
std::optional<TerminalSize> ReportedSize();
// The same, 80x25 when it cannot be told.
TerminalSize Size();

}  // namespace omni::terminal_mode
