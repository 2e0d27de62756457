#include "frontends/telnet/run_over_telnet.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "frontends/telnet/telnet_connection.h"

namespace omni {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kConnectionIn = STDIN_FILENO;
constexpr int kConnectionOut = STDOUT_FILENO;
// How long the client has to tell its terminal type and window size before the form starts.
constexpr auto kAnswerTime = 2s;
// A client that takes no output for this long while some waits for it is taken to be gone.
constexpr auto kStalledClientTime = 60s;
// How long the run has to end after a hang-up before it is killed, and how long its last output
// may take to reach the client once it has ended.
constexpr auto kHangUpTime = 5s;
constexpr auto kLastOutputTime = 2s;
// Reading stops on a side while this much waits to be written to the other.
constexpr std::size_t kMostWaiting = 256 * 1024;
// The window of a client that does not tell its size: a BBS terminal's.
constexpr TelnetWindowSize kUnknownWindow{80, 24};
// TERM for a client that names no terminal type: ANSI, as BBS terminals speak it.
constexpr const char* kUnknownTerminalType = "ansi";

void SetNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void SetWindowSize(int master, TelnetWindowSize size) {
  const winsize window{.ws_row = static_cast<unsigned short>(size.rows),
                       .ws_col = static_cast<unsigned short>(size.columns),
                       .ws_xpixel = 0,
                       .ws_ypixel = 0};
  ::ioctl(master, TIOCSWINSZ, &window);
}

// Writes what it can of `bytes` to `fd` without waiting and drops it from `bytes`; false when
// the other end is gone.
bool WriteSome(int fd, std::string& bytes) {
  if (bytes.empty()) return true;
  ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (written < 0 && errno == ENOTSOCK) written = ::write(fd, bytes.data(), bytes.size());
  if (written < 0) return errno == EAGAIN || errno == EINTR;
  bytes.erase(0, static_cast<std::size_t>(written));
  return true;
}

// Reads what has come on `fd` into `into`; false at its end or on an error.
bool ReadSome(int fd, const std::function<void(std::string_view)>& into) {
  std::array<char, 16384> buffer;
  const ssize_t count = ::read(fd, buffer.data(), buffer.size());
  if (count < 0) return errno == EAGAIN || errno == EINTR;
  if (count == 0) return false;
  into(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  return true;
}

int ExitStatusOf(int status) {
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The pseudo-terminal between a telnet connection and the run in a child process.
class TelnetBridge {
 public:
  TelnetBridge()
      : connection_({.to_client = [this](std::string_view bytes) { to_client_ += bytes; },
                     .keys = [this](std::string_view bytes) { to_run_ += bytes; },
                     .resized =
                         [this](TelnetWindowSize size) {
                           if (master_ >= 0) SetWindowSize(master_, size);
                         }}) {
    SetNonBlocking(kConnectionIn);
    SetNonBlocking(kConnectionOut);
  }
  ~TelnetBridge() {
    if (master_ >= 0) ::close(master_);
  }
  TelnetBridge(const TelnetBridge&) = delete;
  TelnetBridge& operator=(const TelnetBridge&) = delete;

  // Exchanges bytes with the client until it has answered, or the time for that is over;
  // false when the client has gone meanwhile.
  bool AwaitAnswers() {
    const auto deadline = Clock::now() + kAnswerTime;
    while (!connection_.Answered() && !client_gone_ && Clock::now() < deadline) {
      Exchange(deadline);
    }
    return !client_gone_;
  }

  // Starts `run` on a new pseudo-terminal in a child process; in the child, never returns.
  bool StartRun(const std::function<int()>& run) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      std::fprintf(stderr, "omniapp: no pseudo-terminal: %s\n", std::strerror(errno));
      return false;
    }
    SetWindowSize(master_, connection_.window_size().value_or(kUnknownWindow));
    // Opened before the fork, so the pseudo-terminal is never without a process on its far
    // side until the run has ended.
    const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
      std::fprintf(stderr, "omniapp: no pseudo-terminal: %s\n", std::strerror(errno));
      return false;
    }
    std::fflush(nullptr);
    child_ = ::fork();
    if (child_ == 0) RunInChild(slave, run);
    ::close(slave);
    if (child_ < 0) {
      std::fprintf(stderr, "omniapp: cannot start the run: %s\n", std::strerror(errno));
      return false;
    }
    // Writes to a connection already closed fail (WriteSome) rather than end the process.
    ::signal(SIGPIPE, SIG_IGN);
    SetNonBlocking(master_);
    return true;
  }

  // Carries bytes both ways until the run or the connection ends; gives the run's exit status.
  int CarryUntilEnd() {
    while (!client_gone_ && !run_ended_) {
      Exchange(Clock::time_point::max());
      if (!to_client_.empty() && Clock::now() - last_output_ > kStalledClientTime) {
        client_gone_ = true;
      }
    }
    if (run_ended_) {
      const auto deadline = Clock::now() + kLastOutputTime;
      while (!to_client_.empty() && !client_gone_ && Clock::now() < deadline) Exchange(deadline);
      return WaitForRun(Clock::time_point::max());
    }
    // The connection is gone: the pseudo-terminal hangs up, which ends the run.
    ::close(master_);
    master_ = -1;
    return WaitForRun(Clock::now() + kHangUpTime);
  }

 private:
  [[noreturn]] void RunInChild(int slave, const std::function<int()>& run) {
    ::setsid();
    if (::ioctl(slave, TIOCSCTTY, 0) != 0) ::_exit(1);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(slave, fd);
    ::close(slave);
    ::close(master_);
    const std::string& type = connection_.terminal_type();
    ::setenv("TERM", type.empty() ? kUnknownTerminalType : type.c_str(), 1);
    ::unsetenv("COLORTERM");
    const int status = run();
    std::fflush(nullptr);
    ::_exit(status);
  }

  // Waits up to `deadline` for something to do, then does it.
  void Exchange(Clock::time_point deadline) {
    std::array<pollfd, 3> fds{{
        {kConnectionIn, to_run_.size() < kMostWaiting ? short{POLLIN} : short{0}, 0},
        {kConnectionOut, to_client_.empty() ? short{0} : short{POLLOUT}, 0},
        {master_,
         static_cast<short>((to_client_.size() < kMostWaiting ? POLLIN : 0) |
                            (to_run_.empty() ? 0 : POLLOUT)),
         0},
    }};
    const nfds_t count = master_ >= 0 ? 3 : 2;
    int timeout_ms = -1;
    if (deadline != Clock::time_point::max()) {
      timeout_ms = static_cast<int>(std::max<int64_t>(
          0,
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count() +
              1));
    } else if (!to_client_.empty()) {
      timeout_ms = 1000;  // to notice a client that has stopped taking output
    }
    if (::poll(fds.data(), count, timeout_ms) < 0) return;
    if (fds[0].revents != 0 &&
        !ReadSome(kConnectionIn, [this](std::string_view bytes) { connection_.Received(bytes); })) {
      client_gone_ = true;
    }
    if (!connection_.failure().empty()) {
      std::fprintf(stderr, "omniapp: telnet: %s\n", connection_.failure().c_str());
      client_gone_ = true;
    }
    const std::size_t waiting = to_client_.size();
    if (fds[1].revents != 0 && !WriteSome(kConnectionOut, to_client_)) client_gone_ = true;
    if (to_client_.size() < waiting || to_client_.empty()) last_output_ = Clock::now();
    if (count < 3) return;
    if (fds[2].revents & POLLOUT) WriteSome(master_, to_run_);
    // A read at the pseudo-terminal's end fails: every process of the run has closed it.
    if ((fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0 &&
        !ReadSome(master_, [this](std::string_view bytes) { connection_.Send(bytes); })) {
      run_ended_ = true;
    }
  }

  int WaitForRun(Clock::time_point deadline) {
    int status = 0;
    while (::waitpid(child_, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    return ExitStatusOf(status);
  }

  // Before the connection, which writes to them from its construction on.
  std::string to_client_, to_run_;
  TelnetConnection connection_;
  int master_ = -1;
  pid_t child_ = -1;
  bool client_gone_ = false, run_ended_ = false;
  Clock::time_point last_output_ = Clock::now();
};

}  // namespace

int RunOverTelnet(const std::function<int()>& run_in_terminal) {
  // On a terminal the negotiation would only show as garbage.
  if (::isatty(kConnectionIn)) {
    std::fputs(
        "omniapp: --telnet serves the connection on standard input, from a socket unit or "
        "inetd; it is not a terminal's option\n",
        stderr);
    return 1;
  }
  TelnetBridge bridge;
  if (!bridge.AwaitAnswers()) return 128 + SIGHUP;
  if (!bridge.StartRun(run_in_terminal)) return 1;
  return bridge.CarryUntilEnd();
}

}  // namespace omni
