/*
 * Supplies the helpers for tests that run omniapp in a real X window. ChildProcess forks and execs
 * a program and ends it when it is destroyed. XServer uses ChildProcess to start a private Xvfb
 * and keeps trying display numbers until an XClient can connect. WindowedOmniApp starts omniapp on
 * that display and finds and focuses its window with xdotool. ExpectedPictures replays the same
 * key groups on the virtual-clock PicturePc, so that hashes of the real window can be classed as
 * moving or at rest.
 */
#include "testing/program/x_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

#include "testing/pc/command_output.h"
#include "testing/pc/key_notation.h"
#include "testing/program/picture_pc.h"

namespace omni::testing {

using namespace std::chrono_literals;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::function<void()>& in_child) {
  // The child runs in_child before exec, so setup such as environment or working directory applies
  // only to the new program.
  pid_ = fork();
  if (pid_ == 0) {
    in_child();
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when exec fails. It uses 127, as a shell does for a command it cannot find, and
    // _exit so the copied parent state is not torn down in the child.
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  // Allows one second (100 polls of 10 ms) for SIGTERM to work before SIGKILL is sent.
  if (pid_ <= 0 || Exited()) return;
  kill(pid_, SIGTERM);
  for (int i = 0; i < 100 && !Exited(); ++i) std::this_thread::sleep_for(10ms);
  if (!Exited()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::Exited() {
  int status = 0;
  // Reaps without blocking. Once reaped, exited_ is cached so the pid is never waited on again.
  if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
    exited_ = true;
    // Gives the exit status for a normal exit, or 128 plus the signal number; for example, death
    // by SIGKILL (9) gives 137.
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return exited_;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  // Checks one last time at the deadline, so a condition that comes true during the final sleep
  // still counts.
  return condition();
}

XServer::XServer() {
  for (int attempt = 0; attempt < 10 && !client; ++attempt) {
    char name[16];
    // Gives display numbers in 300..899. With pid 1234, attempt 0 gives :334 and attempt 1 gives
    // :431.
    std::snprintf(name, sizeof name, ":%d", 300 + (getpid() + 97 * attempt) % 600);
    display = name;
    server.emplace(std::vector<std::string>{"Xvfb", display, "-screen", "0", "1024x768x24",
                                            "-nolisten", "tcp"},
                   [] {});
    // A server that cannot have the display ends at once; one that can takes connections
    // within moments.
    WaitUntil([&] { return server->Exited() || client.emplace(display).connected(); }, 5s);
    // The lambda emplaces a fresh client on each poll. If the server exited or never accepted a
    // connection, the failed client is dropped so the next attempt runs.
    if (client && !client->connected()) client.reset();
  }
}

WindowedOmniApp::WindowedOmniApp(const XServer& x, const std::string& directory)
    : display(x.display) {
  // The child sets DISPLAY and moves into the save directory; exit code 126 marks a directory it
  // could not enter.
  process.emplace(std::vector<std::string>{OMNIAPP_BINARY, "--window", "--scale", "1"}, [&] {
    setenv("DISPLAY", x.display.c_str(), 1);
    if (chdir(directory.c_str()) != 0) _exit(126);
  });
  // The --sync flag makes xdotool wait until a window with that name exists, and timeout caps the
  // wait at 20 s.
  const std::string id = CommandOutput("DISPLAY=" + x.display +
                                       " timeout 20 xdotool search --sync --name 'OMNi "
                                       "membership application' 2>/dev/null");
  // Output that does not start with a digit means no window was found, so window stays 0 and
  // nothing is focused.
  if (id.empty() || !std::isdigit(static_cast<unsigned char>(id[0]))) return;
  window = std::stoul(id);
  // Focuses the window so that the key events which xdotool sends later reach it.
  std::system(
      ("DISPLAY=" + display + " xdotool windowfocus --sync " + std::to_string(window)).c_str());
}

void WindowedOmniApp::Type(const std::string& keys) const {
  // std::system blocks until xdotool finishes, with 80 ms between keys.
  std::system(("DISPLAY=" + display + " xdotool key --delay 80 " + keys).c_str());
}

ChildProcess WindowedOmniApp::StartTyping(const std::string& keys) const {
  return ChildProcess({"xdotool", "key", keys}, [&] { setenv("DISPLAY", display.c_str(), 1); });
}

ExpectedPictures::ExpectedPictures(const VgaFont& font, const std::vector<std::string>& groups) {
  PicturePc machine(font);
  if (groups.empty()) machine.DrawNoFrames();
  // Uses the same gaps as the README pictures: 8 s before the first group, then 2 s between
  // groups.
  int64_t gap = 8'000'000'000;
  for (const std::string& group : groups) {
    TypeKeyNotation(machine.script(), group, gap);
    gap = 2'000'000'000;
  }
  machine.Run();
  // The std::max clamps last_key_at to zero, so that with no keys the time is counted from
  // power-on.
  key_to_rest_ns = machine.last_change_at() - std::max<int64_t>(0, machine.last_key_at());
  moving_ns = machine.last_change_at() - machine.first_change_at();
  frames = machine.frames_after_script();
  // Hashes the resting screen at four frame offsets eight apart, one for each blinking phase.
  for (const int64_t frame : {0, 8, 16, 24}) at_rest.push_back(PictureHash(machine.AtRest(frame)));
}

bool ExpectedPictures::Resting(uint64_t picture) const {
  return std::ranges::find(at_rest, picture) != at_rest.end();
}

bool ExpectedPictures::Moving(uint64_t picture) const {
  // A picture that also appears at rest counts only as resting.
  return std::ranges::find(frames, picture) != frames.end() && !Resting(picture);
}

}  // namespace omni::testing
