/*
 * Runs a program on a new pseudo-terminal so a benchmark can type keys into it, wait for text in
 * its output along with the time that text came, and throw output away. The constructor opens the
 * master side, sets it to 80x25 and forks. The child makes the slave side its controlling terminal
 * and its standard streams, sets the environment and execs the binary. Text read from the master
 * builds up in `output_` until `Drain` clears it, and `ReadUntil` searches everything read since
 * then.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omni::bench {

// A program on a pseudo-terminal of the benchmark's own (80x25, 24-bit colour unless the
// environment given says otherwise); ended (SIGTERM, which omniapp answers by giving the
// terminal back) with the object.
class PtyProgram {
 public:
  using SteadyClock = std::chrono::steady_clock;

  PtyProgram(const char* binary, const std::filesystem::path& directory,
             std::vector<std::string> arguments = {},
             std::vector<std::pair<std::string, std::string>> environment = {}) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // If this fails, no child is started: `pid_` stays -1, so the destructor signals nobody.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
    ioctl(master_, TIOCSWINSZ, &size);
    const std::string slave_name = ptsname(master_);
    pid_ = fork();
    if (pid_ == 0) {
      // A new session has no controlling terminal yet, which `TIOCSCTTY` needs before it can give
      // the child the slave.
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
      close(master_);
      if (chdir(directory.c_str()) != 0) _exit(127);
      // These are set before the caller's pairs, so `environment` can override either one.
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv{const_cast<char*>(binary)};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(binary, argv.data());
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      const auto deadline = SteadyClock::now() + std::chrono::seconds(2);
      // `WNOHANG` makes `waitpid` return 0 while the child still runs. Reading meanwhile keeps the
      // terminal from filling while the program writes on its way out.
      while (waitpid(pid_, nullptr, WNOHANG) == 0 && SteadyClock::now() < deadline) {
        Drain(std::chrono::milliseconds(20));
      }
    }
    if (master_ >= 0) close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }
  int master() const { return master_; }

  bool Write(std::string_view keys) const {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // Reads what the program writes until `text` has come, or `timeout`; the time it came.
  std::optional<SteadyClock::time_point> ReadUntil(std::string_view text,
                                                   SteadyClock::duration timeout) {
    const auto deadline = SteadyClock::now() + timeout;
    // Text already in `output_` matches at once, so the time returned is when it was found, not
    // when it arrived.
    while (output_.find(text) == std::string::npos) {
      if (!ReadSome(deadline)) return std::nullopt;
    }
    return SteadyClock::now();
  }

  // Reads and forgets the program's output for `how_long`.
  void Drain(SteadyClock::duration how_long) {
    const auto until = SteadyClock::now() + how_long;
    while (ReadSome(until)) {
    }
    output_.clear();
  }

 private:
  bool ReadSome(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (master_ < 0 || left.count() < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    // The 1 ms added keeps a deadline under a millisecond, truncated to 0, from turning into a
    // poll that does not wait.
    if (poll(&fd, 1, static_cast<int>(left.count()) + 1) <= 0) return false;
    std::array<char, 65536> buffer;
    const ssize_t count = read(master_, buffer.data(), buffer.size());
    // A read of 0 or an error, as after the program closes the terminal, ends the reading like a
    // timeout.
    if (count <= 0) return false;
    output_.append(buffer.data(), static_cast<std::size_t>(count));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace omni::bench
