#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/terminal/vterm_screen.h"

namespace omni::testing {

// The built program on a pseudo-terminal of the test's own, its output shown by a terminal
// emulator (VtermScreen) that answers its queries as the terminal does: with `as_cterm`, the
// device attributes request as SyncTERM's CTerm answers it, and the screen an ANSI-BBS
// terminal's. The program is ended (SIGTERM) with the object, if it has not ended.
// The answers of a terminal emulator as CTerm gives them: its device attributes as CTerm's, the
// rest as they are.
std::string AsCtermAnswers(std::string_view answers);

class PtyTerminal {
 public:
  struct Setup {
    std::filesystem::path directory;  // the program's current directory
    std::vector<std::string> arguments;
    TerminalSize size{80, 25};
    bool as_cterm = false;
    bool tell_size = true;  // false: the pseudo-terminal's size is left 0x0, as some BBSes leave it
    std::vector<std::pair<std::string, std::string>> environment;  // TERM and the like
  };
  explicit PtyTerminal(Setup setup);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  void Type(std::string_view bytes) const;
  // Shows what the program writes until the screen's text has `text` in it; false after
  // `timeout`.
  bool WaitFor(std::string_view text, std::chrono::milliseconds timeout);
  // Shows what the program writes until it has ended; its exit status, or nothing after
  // `timeout`.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

  // The screen's rows, as UTF-8, one a line.
  std::string ScreenText() const;
  // Every byte the program has written.
  const std::string& output() const { return output_; }
  const VtermScreen& screen() const { return screen_; }

 private:
  // Reads what has come within `wait` and shows it; false when nothing came.
  bool Pump(std::chrono::milliseconds wait);

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> exit_status_;
  bool as_cterm_;
  VtermScreen screen_;
  std::string output_;
  std::size_t answered_ = 0;  // how much of the emulator's answers has been sent
};

}  // namespace omni::testing
