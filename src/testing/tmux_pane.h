#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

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

 private:
  std::string Tmux(const std::string& arguments) const;

  std::string tmux_;
};

// Whether tmux can be run here.
bool TmuxInstalled();

// `text` quoted for sh.
std::string ShellQuoted(std::string_view text);

}  // namespace omni::testing
