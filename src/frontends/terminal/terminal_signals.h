#pragma once

// Signals while the program has the terminal. The ending signals (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, SIGPIPE) and the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) give the
// terminal back and then take the course they had before, so the process ends as it would have.
// Suspend (SIGTSTP), continue (SIGCONT) and resize (SIGWINCH) are only noted: the front-end
// handles them between frames, and each wakes a poll on WakeFd(). Signals the process ignored
// when the handlers were installed stay ignored. Signal dispositions belong to the process, so this
// state is process-wide by nature: one set of handlers, whatever runs on the terminal.
namespace omni::terminal_signals {

void Install();
void Uninstall();

struct Pending {
  bool suspend = false;
  bool continued = false;
  bool resized = false;
};
// The signals noted since the last call, now cleared.
Pending Take();

// Readable after a noted signal; Take drains it.
int WakeFd();

// Stops the process as SIGTSTP does; returns once it is continued.
void StopProcess();

}  // namespace omni::terminal_signals
