#include "frontends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "frontends/terminal/terminal_mode.h"

namespace omni::terminal_signals {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE,
                                       SIGSEGV, SIGBUS, SIGFPE, SIGILL,  SIGABRT};
constexpr std::array kNotedSignals = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kSignalCount = 65;

struct sigaction previous[kSignalCount];
bool installed[kSignalCount];
volatile sig_atomic_t suspend_noted = 0, continue_noted = 0, resize_noted = 0;
int wake_pipe[2] = {-1, -1};

void OnEndingSignal(int signal, siginfo_t* info, void* /*context*/) {
  terminal_mode::Leave();
  sigaction(signal, &previous[signal], nullptr);
  // A fault the CPU raised happens again when the handler returns, now going where it went
  // before; a signal sent by someone is sent again.
  if (info == nullptr || info->si_code <= 0) raise(signal);
}

void OnNotedSignal(int signal) {
  const int saved_errno = errno;
  if (signal == SIGTSTP) suspend_noted = 1;
  if (signal == SIGCONT) continue_noted = 1;
  if (signal == SIGWINCH) resize_noted = 1;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void InstallOne(int signal, const struct sigaction& action) {
  struct sigaction old;
  sigaction(signal, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  previous[signal] = old;
  sigaction(signal, &action, nullptr);
  installed[signal] = true;
}

}  // namespace

void Install() {
  if (wake_pipe[0] < 0 && pipe(wake_pipe) == 0) {
    for (int fd : wake_pipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  struct sigaction ending {};
  ending.sa_sigaction = OnEndingSignal;
  ending.sa_flags = SA_SIGINFO;
  sigfillset(&ending.sa_mask);  // one at a time: the terminal is given back once, whole
  for (int signal : kEndingSignals) InstallOne(signal, ending);

  struct sigaction noted {};
  noted.sa_handler = OnNotedSignal;
  noted.sa_flags = SA_RESTART;
  sigemptyset(&noted.sa_mask);
  for (int signal : kNotedSignals) InstallOne(signal, noted);
}

void Uninstall() {
  for (int signal = 0; signal < kSignalCount; ++signal) {
    if (!installed[signal]) continue;
    sigaction(signal, &previous[signal], nullptr);
    installed[signal] = false;
  }
}

Pending Take() {
  char drain[64];
  while (read(wake_pipe[0], drain, sizeof drain) > 0) {
  }
  // Each flag is cleared right after it is read: a signal between the two is the same signal
  // again, which the one noted stands for.
  auto take = [](volatile sig_atomic_t& flag) {
    const bool was_set = flag != 0;
    flag = 0;
    return was_set;
  };
  Pending pending;
  pending.suspend = take(suspend_noted);
  pending.continued = take(continue_noted);
  pending.resized = take(resize_noted);
  return pending;
}

int WakeFd() {
  return wake_pipe[0];
}

void StopProcess() {
  struct sigaction ours;
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace omni::terminal_signals
