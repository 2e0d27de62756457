#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/terminal/terminal_size.h"
#include "testing/terminal/vterm_screen.h"

namespace omni::testing {

// A client program (ssh, telnet) on a pseudo-terminal of the test's own, in a session of its own,
// shown by a terminal emulator (VtermScreen) that answers the queries of whatever draws on it,
// as the applicant's terminal would. Killed (SIGKILL) with the object if still running.
class PtyClient {
 public:
  PtyClient(std::vector<std::string> argv, TerminalSize size = {80, 25},
            std::vector<std::pair<std::string, std::string>> environment = {});
  ~PtyClient();
  PtyClient(const PtyClient&) = delete;
  PtyClient& operator=(const PtyClient&) = delete;

  pid_t pid() const { return pid_; }
  int master() const { return master_; }

  // Takes what the program has written, without waiting: shows it and sends the terminal's
  // answers back. False once nothing more can come.
  bool Pump();
  bool open() const { return open_; }
  // Whether a row of the screen holds `text` (ASCII).
  bool Shows(std::string_view text) const;
  // The screen's rows as text, for failure messages.
  std::string ScreenText() const;
  // Everything the program has written so far.
  const std::string& output() const { return output_; }

  // Bytes as the terminal sends them: `keys` in the tests' key notation ("ab{Tab}{PgDn}").
  void Type(std::string_view keys);
  void Resize(TerminalSize size);
  void Signal(int signal) const;
  // The program's exit status once it has ended (128 + signal for a signal), without waiting.
  std::optional<int> ExitStatus();

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool open_ = true;
  std::optional<int> exit_status_;
  std::unique_ptr<VtermScreen> screen_;
  std::size_t answers_sent_ = 0;
  std::string output_;
};

// Pumps every client until `done` holds, or `timeout`; whether it held.
bool PumpUntil(const std::vector<PtyClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout);

}  // namespace omni::testing
