/*
 * Runs a client program on a fresh pseudo-terminal and shows its output in a VtermScreen. Pump
 * reads the master side without blocking, feeds the bytes to the screen, and writes back the
 * terminal's query answers. Type turns key notation into xterm byte sequences, and PumpUntil polls
 * several clients until a condition holds. Shows, ScreenText and output read the state that Pump
 * builds up, so tests must keep pumping between checks.
 */
#include "testing/serving/pty_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>

#include "testing/pc/key_notation.h"

namespace omni::testing {
namespace {

// What an xterm sends for the named keys the serving tests type.
std::string_view XtermSequence(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kSequences[] = {
      {"Enter", "\r"},  {"Tab", "\t"},       {"Space", " "},      {"Esc", "\x1b"},
      {"BS", "\x7f"},   {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"}, {"F10", "\x1b[21~"},
      {"Up", "\x1b[A"}, {"Down", "\x1b[B"},  {"Right", "\x1b[C"}, {"Left", "\x1b[D"},
  };
  for (const auto& [key, sequence] : kSequences) {
    if (key == name) return sequence;
  }
  // An unknown key name gives an empty sequence, so that key sends nothing.
  return {};
}

winsize WindowOf(TerminalSize size) {
  return {.ws_row = static_cast<unsigned short>(size.rows),
          .ws_col = static_cast<unsigned short>(size.columns),
          .ws_xpixel = 0,
          .ws_ypixel = 0};
}

int StatusOf(int status) {
  // Gives 128 plus the signal number for a signalled child, and the exit code otherwise.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

PtyClient::PtyClient(std::vector<std::string> argv, TerminalSize size,
                     std::vector<std::pair<std::string, std::string>> environment)
    : screen_(std::make_unique<VtermScreen>(size, ColourDepth::kTrueColour)) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  // On failure pid_ stays -1, so the destructor kills nothing and ExitStatus stays empty.
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  const winsize window = WindowOf(size);
  ::ioctl(master_, TIOCSWINSZ, &window);
  const std::string slave_name = ::ptsname(master_);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR);
    ::ioctl(slave, TIOCSCTTY, 0);
    // Makes the slave the child's stdin, stdout and stderr.
    for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    // These entries are set after TERM, so the caller's environment can override it.
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> arguments;
    // argv is taken by value, so data() gives the mutable char pointers that execvp wants.
    for (std::string& argument : argv) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyClient::~PtyClient() {
  // ExitStatus reaps a child that has already ended; only a child that is still running is killed.
  if (pid_ > 0 && !ExitStatus()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
}

bool PtyClient::Pump() {
  std::array<char, 65536> buffer;
  ssize_t count;
  // Drains everything available. The loop stops on -1 (EAGAIN when the master is empty) or 0.
  while ((count = ::read(master_, buffer.data(), buffer.size())) > 0) {
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
    output_ += bytes;
    screen_->Feed(bytes);
  }
  const std::string& answers = screen_->answers();
  // answers_sent_ marks how much of the screen's growing answer string has been written. After a
  // partial write, the rest goes on the next Pump.
  if (answers.size() > answers_sent_) {
    const ssize_t sent =
        ::write(master_, answers.data() + answers_sent_, answers.size() - answers_sent_);
    if (sent > 0) answers_sent_ += static_cast<std::size_t>(sent);
  }
  // Only an empty but still-live master keeps the client open; end of file, or an error such as
  // EIO once the slave side has closed, marks it closed.
  open_ = count < 0 && errno == EAGAIN;
  return open_;
}

bool PtyClient::Shows(std::string_view text) const {
  // Widens each byte to one code point, so only ASCII text matches correctly.
  const std::u32string wanted(text.begin(), text.end());
  for (int row = 0; row < screen_->size().rows; ++row) {
    if (screen_->RowText(row).find(wanted) != std::u32string::npos) return true;
  }
  return false;
}

std::string PtyClient::ScreenText() const {
  std::string text;
  for (int row = 0; row < screen_->size().rows; ++row) {
    // Every code point above 0x7F is shown as '?'.
    for (const char32_t c : screen_->RowText(row)) text += c < 0x80 ? static_cast<char>(c) : '?';
    text += '\n';
  }
  return text;
}

void PtyClient::Type(std::string_view keys) {
  std::string bytes;
  ParseKeyNotation(
      keys, [&](std::string_view text) { bytes += text; },
      [&](const NamedKey& key) { bytes += XtermSequence(key.name); });
  ::write(master_, bytes.data(), bytes.size());
}

void PtyClient::Resize(TerminalSize size) {
  const winsize window = WindowOf(size);
  ::ioctl(master_, TIOCSWINSZ, &window);
  // The emulator is resized to match the pty, and SIGWINCH then tells the child to read the new
  // size.
  screen_->Resize(size);
  ::kill(pid_, SIGWINCH);
}

void PtyClient::Signal(int signal) const {
  ::kill(pid_, signal);
}

std::optional<int> PtyClient::ExitStatus() {
  // Gives the cached status once known, and nothing when no child was started.
  if (exit_status_ || pid_ <= 0) return exit_status_;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) exit_status_ = StatusOf(status);
  return exit_status_;
}

bool PumpUntil(const std::vector<PtyClient*>& clients, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<pollfd> fds;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Gives false once the deadline passes. A done that already holds returns true without any
    // pumping.
    if (left.count() <= 0) return false;
    fds.clear();
    for (PtyClient* client : clients) {
      // Polls only clients that are still open; a closed master would keep reporting readiness.
      if (client->open()) fds.push_back({client->master(), POLLIN, 0});
    }
    ::poll(fds.data(), fds.size(), static_cast<int>(std::min<int64_t>(left.count(), 50)));
    for (PtyClient* client : clients) {
      if (client->open()) client->Pump();
    }
  }
  return true;
}

}  // namespace omni::testing
