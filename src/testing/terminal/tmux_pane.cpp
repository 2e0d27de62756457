/*
 * Drives tmux from tests: each call is a shell command built from the server's socket prefix and
 * run through CommandOutput, with stderr merged into what it returns. The constructor writes a
 * small configuration and starts a detached 80x25 session running the command, and the destructor
 * kills that server. Text, Rows and the waiting methods poll capture-pane output, and Type turns
 * the tests' key notation into send-keys calls.
 */
#include "testing/terminal/tmux_pane.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "testing/pc/command_output.h"
#include "testing/pc/key_notation.h"

namespace omni::testing {
namespace {

// Each pane's server gets a socket of its own: a server just told to end may still be listening
// on its socket, and a new pane started on the same socket would join the dying server.
std::filesystem::path NewSocket(const std::filesystem::path& directory) {
  // The counter is shared by every pane of the process, so the sockets are tmux-1.sock,
  // tmux-2.sock and so on.
  static int panes = 0;
  return directory / ("tmux-" + std::to_string(++panes) + ".sock");
}

}  // namespace

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  // Each single quote becomes '\'' (close, escaped quote, reopen): it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool TmuxInstalled() {
  // command -v prints something only when tmux is found, so empty output means it cannot be run.
  return !CommandOutput("command -v tmux").empty();
}

TmuxPane::TmuxPane(const std::filesystem::path& directory, const std::string& command)
    : tmux_("tmux -S " + ShellQuoted(NewSocket(directory).string()) + " ") {
  const std::filesystem::path config = directory / "tmux.conf";
  std::ofstream(config) << "set -g status off\nset -g default-size 80x25\n";
  // The command is quoted again because it goes to tmux as a single argument.
  Tmux("-f " + ShellQuoted(config.string()) + " new-session -d -x 80 -y 25 " +
       ShellQuoted(command));
}

TmuxPane::~TmuxPane() {
  Tmux("kill-server");
}

std::string TmuxPane::Tmux(const std::string& arguments) const {
  return CommandOutput(tmux_ + arguments + " 2>&1");
}

std::string TmuxPane::Text() const {
  return Tmux("capture-pane -p");
}

std::string TmuxPane::ColouredText() const {
  return Tmux("capture-pane -p -e");
}

std::string TmuxPane::Query(std::string_view format) const {
  // display-message ends its output with line feeds, which are stripped.
  std::string value = Tmux("display-message -p " + ShellQuoted(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxPane::WaitFor(std::string_view text, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Text().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<std::string> TmuxPane::Rows(int first) const {
  std::vector<std::string> rows;
  std::istringstream lines(Text());
  std::string line;
  for (int row = 1; std::getline(lines, line); ++row) {
    // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so that row
    // becomes empty.
    if (row >= first) rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return rows;
}

std::vector<std::string> TmuxPane::WaitForRows(int first, const std::vector<std::string>& expected,
                                               std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> rows = Rows(first);
  while (rows != expected && std::chrono::steady_clock::now() <= deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rows = Rows(first);
  }
  return rows;
}

void TmuxPane::Type(std::string_view notation) const {
  // Literal text goes with -l so tmux does not read it as key names.
  ParseKeyNotation(
      notation, [this](std::string_view text) { Tmux("send-keys -l " + ShellQuoted(text)); },
      [this](const NamedKey& key) { Tmux("send-keys " + std::string(key.tmux_name)); });
}

}  // namespace omni::testing
