#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/vga_font.h"
#include "testing/program/x_client.h"

namespace omni::testing {

// A child process, ended (SIGTERM, then SIGKILL) when its owner is done with it.
class ChildProcess {
 public:
  // Runs `arguments` (searched on PATH), after `in_child` has run in the new process.
  ChildProcess(const std::vector<std::string>& arguments, const std::function<void()>& in_child);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool Exited();
  // Once it has exited: its exit code, or 128 + the signal that ended it.
  int exit_code() const { return exit_code_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int exit_code_ = -1;
};

// Polls `condition` every 20 ms until it holds or `timeout` has passed; gives its last value.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// An X server of one's own (Xvfb), on a display number no other is likely to take (an X server
// of someone else's may hold a low one without a lock file), and a connection that reads windows
// back and closes them; `client` is empty when no server could be had.
struct XServer {
  XServer();
  std::optional<ChildProcess> server;
  std::string display;
  std::optional<XClient> client;
};

// omniapp in a window of the X server, at scale 1, in `directory`: `window` is 0 when it did
// not appear within 20 s.
struct WindowedOmniApp {
  WindowedOmniApp(const XServer& x, const std::string& directory);
  // Sends keys to the window, in xdotool's names ("Return space Next"), and waits until they
  // are sent.
  void Type(const std::string& keys) const;
  // Starts sending keys and returns at once (xdotool takes some 60 ms to start).
  ChildProcess StartTyping(const std::string& keys) const;

  std::string display;
  std::optional<ChildProcess> process;
  unsigned long window = 0;
};

// The pictures omniapp shows for a key script typed on a virtual clock, the first group of keys
// after the title and each other group two seconds after the one before: those of every frame
// from the last key on, and those of the screen at rest, each in every phase of the blinking
// (as hashes, PictureHash).
struct ExpectedPictures {
  ExpectedPictures(const VgaFont& font, const std::vector<std::string>& groups);

  bool Resting(uint64_t picture) const;
  bool Moving(uint64_t picture) const;  // drawn after the last key, and not at rest

  std::vector<uint64_t> frames;
  std::vector<uint64_t> at_rest;
  // From the last key (from power-on when there is none) until the frame in which the picture
  // last changed, on the virtual clock: the VGA's own time.
  int64_t key_to_rest_ns = 0;
  // From the first change of the picture after the last key to its last: the animation's own
  // time on the VGA.
  int64_t moving_ns = 0;
};

}  // namespace omni::testing
