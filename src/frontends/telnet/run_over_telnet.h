#pragma once

#include <functional>

namespace omni {

// Serves one telnet connection whose socket is standard input and output (as a systemd socket
// with Accept=yes, or inetd, starts a program): negotiates the protocol (TelnetConnection), waits
// a moment for the client's terminal type and window size, then runs `run_in_terminal` in a child
// process on a pseudo-terminal of that size, with TERM the client's terminal type ("ansi" when it
// names none), and carries the bytes between the connection and the pseudo-terminal until the
// child ends. Window size reports resize the pseudo-terminal (the child gets SIGWINCH). When the
// client goes (the connection closes, stops taking output for a minute, or breaks the protocol)
// the pseudo-terminal hangs up, so the child ends as at any hang-up, and is killed if it has not
// within seconds. Gives the child's exit status (128 + the signal that ended it), or 1 when
// standard input is a terminal or no pseudo-terminal or process can be had, saying why on
// standard error.
int RunOverTelnet(const std::function<int()>& run_in_terminal);

}  // namespace omni
