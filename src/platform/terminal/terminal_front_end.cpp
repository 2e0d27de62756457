#include "platform/terminal/terminal_front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/pc.h"
#include "platform/terminal/terminal_mode.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/vga_timing.h"

namespace omni {
namespace {

// As if ended by SIGHUP, which a hang-up brings unless the process ignores it.
constexpr int kHangUpExitCode = 128 + SIGHUP;

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(int input_fd, int output_fd, ColourDepth depth,
                                   CursorControl cursor_control, KeyDecoder::EscapeTab escape_tab)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      cursor_control_(cursor_control),
      renderer_(depth, cursor_control, terminal_mode::Size()),
      decoder_(escape_tab) {}

bool TerminalFrontEnd::WantsFrames() const {
  return std::chrono::steady_clock::now() - last_present_ >=
         std::chrono::nanoseconds(vga_timing::kFrameNs / 2);
}

void TerminalFrontEnd::Present(const ComposedFrame& frame) {
  last_present_ = std::chrono::steady_clock::now();
  HandleSignals();
  const std::string bytes = renderer_.Render(frame);
  if (!bytes.empty()) Write(bytes);
}

void TerminalFrontEnd::DeliverKeys(Keyboard& keyboard, Clock& clock) {
  HandleSignals();
  std::vector<InputEvent> events;
  char buffer[4096];
  bool any = false;
  ssize_t count;
  while ((count = read(input_fd_, buffer, sizeof buffer)) > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(count)), clock.RealNow(), events);
    any = true;
  }
  // Only when nothing more has come can a lone ESC be the Esc key.
  if (!any) decoder_.Settle(clock.RealNow(), events);
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::kKey:
        if (keys_waiting_.size() < kMostKeysWaiting) keys_waiting_.push_back(event.key);
        break;
      case InputEvent::Kind::kBreak:
        keyboard.PressBreak();
        break;
      case InputEvent::Kind::kSuspend:
        Suspend();
        break;
    }
  }
  while (!keys_waiting_.empty() && keyboard.Push(keys_waiting_.front())) keys_waiting_.pop_front();
}

void TerminalFrontEnd::AwaitKeys(Keyboard& keyboard, Clock& clock) {
  // The program waits for a key, so emulated time need not lag real time: what it drew shows in
  // the next frame that is due, not a frame later.
  clock.AdvanceTo(clock.RealNow());
  // Wake for a key, a signal, the end of the escape wait or of a paste, or the display's next
  // event, whichever is first: the display goes on showing frames while the program waits.
  int64_t wait_ns =
      std::clamp<int64_t>(clock.NextEventAt() - clock.RealNow(), 0, vga_timing::kFrameNs);
  if (const int64_t deadline = decoder_.SettleDeadline(); deadline >= 0) {
    wait_ns = std::clamp<int64_t>(deadline - clock.RealNow(), 0, wait_ns);
  }
  pollfd fds[] = {{input_fd_, POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
  const timespec timeout{.tv_sec = 0, .tv_nsec = static_cast<long>(wait_ns)};
  ppoll(fds, std::size(fds), &timeout, nullptr);
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    ExitProcess(kHangUpExitCode, "omniapp: the terminal has gone away");
  }
  clock.AdvanceTo(clock.RealNow());
  DeliverKeys(keyboard, clock);
}

void TerminalFrontEnd::HandleSignals() {
  const terminal_signals::Pending pending = terminal_signals::Take();
  if (pending.suspend) Suspend();
  if (pending.continued) {
    terminal_mode::Enter(input_fd_, output_fd_, cursor_control_);
    renderer_.Redraw(terminal_mode::Size());
  }
  if (pending.resized) renderer_.Redraw(terminal_mode::Size());
}

void TerminalFrontEnd::Suspend() {
  terminal_mode::Leave();
  terminal_signals::StopProcess();
  terminal_mode::Enter(input_fd_, output_fd_, cursor_control_);
  renderer_.Redraw(terminal_mode::Size());
}

void TerminalFrontEnd::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(output_fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal has gone: nothing more to show it
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace omni
