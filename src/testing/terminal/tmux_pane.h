#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace omni::testing {

// A tmux server of its own (socket and configuration in `directory`) with one 80x25 pane, no
// status line, running `command` under sh. The server ends with the object.
class TmuxPane {
 public:
  TmuxPane(const std::filesystem::path& directory, const std::string& command);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The pane's text, rows ending in line feeds.
  std::string Text() const;
  // The same with the SGR sequences that colour it.
  std::string ColouredText() const;
  // A tmux format expanded for the pane ("#{cursor_flag}").
  std::string Query(std::string_view format) const;
  // Waits until the pane shows `text`; false when it has not after `timeout`.
  bool WaitFor(std::string_view text, std::chrono::milliseconds timeout) const;
  // Types keys written as the key notation of the tests ("ab{Tab}{PgDn}").
  void Type(std::string_view notation) const;
  // The pane's rows from `first` (1-based) to the bottom, trailing blanks removed.
  std::vector<std::string> Rows(int first) const;
  // Waits until the rows from `first` to the bottom are `expected`; gives the rows last seen.
  std::vector<std::string> WaitForRows(int first, const std::vector<std::string>& expected,
                                       std::chrono::milliseconds timeout) const;
  // Sends keys by tmux's names for them, as send-keys takes them ("Up C-c", "-l text").
  void SendKeys(const std::string& keys) const { Tmux("send-keys " + keys); }
  // Any tmux command, run on this pane's server ("send-keys Up", "resize-window -x 60").
  std::string Tmux(const std::string& arguments) const;

 private:
  std::string tmux_;
};

// Whether tmux can be run here.
bool TmuxInstalled();

// `text` quoted for sh.
std::string ShellQuoted(std::string_view text);

}  // namespace omni::testing
