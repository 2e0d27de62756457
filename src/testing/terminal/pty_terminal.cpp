/*
 * Runs the built program on a pseudo-terminal of its own and shows what it writes through a
 * VtermScreen. The constructor forks a child that takes the slave side as its controlling terminal
 * and execs the program, while the parent keeps the master descriptor. Pump is the only place
 * output is read: it keeps the raw bytes in output_, feeds them to the emulator and writes back
 * the answers the emulator has made since the last call, as answered_ tracks them. WaitFor and
 * WaitForExit call Pump in 20 ms steps, and the destructor ends a child that is still running.
 */
#include "testing/terminal/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "base/cp437.h"

namespace omni::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

// CTerm's answer to the device attributes request: "CTerm" in decimal, then its version.
constexpr std::string_view kCtermAttributes = "\x1b[=67;84;101;114;109;1;316c";

}  // namespace

// Splits the answers before each ESC after the first byte, so each piece is one reply; for example
// "\x1b[?1;2c\x1b[6n" gives two pieces, the first replaced by kCtermAttributes and the second kept
// as it is.
std::string AsCtermAnswers(std::string_view answers) {
  std::string as_cterm;
  while (!answers.empty()) {
    const std::string_view answer = answers.substr(0, answers.find('\x1b', 1));
    answers.remove_prefix(answer.size());
    const bool attributes = answer.starts_with("\x1b[?") && answer.ends_with('c');
    as_cterm += attributes ? kCtermAttributes : answer;
  }
  return as_cterm;
}

PtyTerminal::PtyTerminal(Setup setup)
    : as_cterm_(setup.as_cterm),
      screen_(setup.size, ColourDepth::kTrueColour, CursorControl::kDecscusr, setup.as_cterm) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  // Any failure here returns before fork, so pid_ stays -1 and the destructor has no child to
  // kill.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  const winsize size{.ws_row = static_cast<unsigned short>(setup.size.rows),
                     .ws_col = static_cast<unsigned short>(setup.size.columns),
                     .ws_xpixel = 0,
                     .ws_ypixel = 0};
  if (setup.tell_size) ioctl(master_, TIOCSWINSZ, &size);
  // Copied into a std::string before fork, because ptsname returns a pointer to static storage.
  const std::string slave_name = ptsname(master_);
  pid_ = fork();
  // The parent and a failed fork (-1) both return here; only the child goes on.
  if (pid_ != 0) return;
  // A new session lets TIOCSCTTY make the slave opened next the child's controlling terminal, so
  // the program sees a real terminal on descriptors 0 to 2.
  setsid();
  const int slave = open(slave_name.c_str(), O_RDWR);
  ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
  close(master_);
  // Status 127 marks a failed chdir or execv, and the parent sees it through WaitForExit.
  if (chdir(setup.directory.c_str()) != 0) _exit(127);
  // TERM and COLORTERM are set before the setup's environment is applied, so a test can still
  // override either.
  unsetenv("COLORTERM");
  setenv("TERM", "xterm-256color", 1);
  for (const auto& [name, value] : setup.environment) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(OMNIAPP_BINARY)};
  for (std::string& argument : setup.arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(OMNIAPP_BINARY, argv.data());
  _exit(127);
}

PtyTerminal::~PtyTerminal() {
  // A set exit_status_ means the child is already reaped; otherwise it gets two seconds after
  // SIGTERM, with its output still pumped, then SIGKILL and a blocking waitpid.
  if (pid_ > 0 && !exit_status_) {
    kill(pid_, SIGTERM);
    WaitForExit(std::chrono::seconds(2));
    if (!exit_status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (master_ >= 0) close(master_);
}

void PtyTerminal::Type(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

bool PtyTerminal::Pump(std::chrono::milliseconds wait) {
  pollfd fd{master_, POLLIN, 0};
  // The poll timeout is the wait in milliseconds; a wait of zero makes this a check that does not
  // block.
  if (master_ < 0 || poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
  std::array<char, 65536> buffer;
  const ssize_t count = read(master_, buffer.data(), buffer.size());
  if (count <= 0) return false;
  const std::string_view bytes(buffer.data(), static_cast<size_t>(count));
  output_.append(bytes);
  screen_.Feed(bytes);
  // The emulator's answers go back, its device attributes as CTerm's where it plays CTerm.
  const std::string_view answers = std::string_view(screen_.answers()).substr(answered_);
  answered_ = screen_.answers().size();
  Type(as_cterm_ ? AsCtermAnswers(answers) : std::string(answers));
  return true;
}

bool PtyTerminal::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  // The screen is checked before the deadline, so a timeout of zero still looks once, but returns
  // false without pumping.
  while (ScreenText().find(text) == std::string::npos) {
    if (SteadyClock::now() >= deadline) return false;
    Pump(std::chrono::milliseconds(20));
  }
  return true;
}

std::optional<int> PtyTerminal::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = SteadyClock::now() + timeout;
  while (!exit_status_ && SteadyClock::now() < deadline) {
    Pump(std::chrono::milliseconds(20));
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      // A death by signal is reported as 128 plus the signal's number, as shells do: SIGTERM (15)
      // gives 143.
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Once the child is reaped, non-blocking pumps drain what it wrote before it ended, until a
      // read gets nothing.
      while (Pump(std::chrono::milliseconds(0))) {
      }
    }
  }
  return exit_status_;
}

std::string PtyTerminal::ScreenText() const {
  std::string text;
  for (int row = 0; row < screen_.size().rows; ++row) {
    // Each row keeps its trailing blanks and ends in a line feed.
    for (const char32_t glyph : screen_.RowText(row)) AppendUtf8(text, glyph);
    text += '\n';
  }
  return text;
}

}  // namespace omni::testing
