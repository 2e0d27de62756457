/*
 * Runs a program on the terminal of standard input and output, and refuses early when either is
 * not a terminal or TERM is unset or "dumb". Signals are installed only after terminal_mode::Enter
 * succeeds, and the front-end is built after that. However the program leaves, GiveTerminalBack
 * undoes the mode and then the signals before anything else writes to the screen.
 */
#include "frontends/terminal/run_in_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontends/terminal/terminal_front_end.h"
#include "frontends/terminal/terminal_mode.h"
#include "frontends/terminal/terminal_signals.h"
#include "platform/process_exit.h"

namespace omni {
namespace {

// Leaves the terminal mode before uninstalling the signal handlers, the reverse of the order
// RunInTerminal takes them in.
void GiveTerminalBack() {
  terminal_mode::Leave();
  terminal_signals::Uninstall();
}

}  // namespace

int RunInTerminal(const std::function<void(FrontEnd&)>& program, const TerminalOptions& options) {
  const char* term = std::getenv("TERM");
  const CursorControl cursor_control = DetectCursorControl(term);
  const bool terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  // A terminal that says it cannot move its cursor, or says nothing of itself, would show the
  // full-screen escape sequences as text.
  const bool described = term != nullptr && *term != '\0';
  if (terminal && (!described || std::string_view(term) == "dumb")) {
    std::fprintf(stderr,
                 "omniapp: this terminal (%s) cannot show a full screen; run omniapp in a "
                 "terminal window of at least 80x25 characters, with TERM naming its type.\n",
                 described ? "TERM=dumb" : "TERM is not set");
    return 1;
  }
  const OutputProfile profile = StartingProfile(options.profile, term);
  // The TERM check above runs first so that its message can name the cause. Here a non-terminal,
  // or a terminal whose mode could not be entered, gets the general message.
  if (!terminal || !terminal_mode::Enter(STDIN_FILENO, STDOUT_FILENO, cursor_control, profile)) {
    std::fputs(
        "omniapp: standard input and output must be a terminal; run omniapp in a terminal "
        "window of at least 80x25 characters.\n",
        stderr);
    return 1;
  }
  terminal_signals::Install();
  // Stays as constructed when the program simply returns; a ProcessExit thrown from inside
  // replaces it before it is reported.
  ProcessExit outcome;
  try {
    TerminalFrontEnd front_end(STDIN_FILENO, STDOUT_FILENO,
                               DetectColourDepth(std::getenv("COLORTERM"), term), cursor_control,
                               KeyDecoder::EscapeTabOf(term), profile, options);
    program(front_end);
  } catch (const ProcessExit& exit) {
    outcome = exit;
  } catch (...) {
    GiveTerminalBack();  // before whatever reports the failure writes to the screen
    throw;
  }
  GiveTerminalBack();
  return ReportProcessExit(outcome);
}

}  // namespace omni
