#include "frontends/terminal/terminal_front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include "frontends/terminal/terminal_mode.h"
#include "frontends/terminal/terminal_signals.h"
#include "platform/pc.h"
#include "platform/vga_timing.h"

namespace omni {
namespace {

// As if ended by SIGHUP, which a hang-up brings unless the process ignores it.
constexpr int kHangUpExitCode = 128 + SIGHUP;

// The cursor to the far corner, where the terminal stops it, and a request for its position
// (DSR 6): the answer is the screen's size.
constexpr std::string_view kSizeQuery = "\x1b[255;255H\x1b[6n";
// A request for the primary device attributes (DA1), which every VT100-like terminal answers.
constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
// How long the end of the program waits for the answers still owed, so they do not arrive as
// typed input at the shell.
constexpr int64_t kLongestWaitForAnswersNs = 1'000'000'000;

// The text over the bottom row of the screen, centred, bright yellow on red.
void ShowOnBottomRow(ComposedFrame& frame, std::string_view text) {
  constexpr Rgb kYellow{255, 255, 85}, kRed{170, 0, 0};
  const auto width = static_cast<int>(std::min<size_t>(text.size(), kScreenColumns));
  const int start = (kScreenColumns - width) / 2;
  for (int column = 0; column < kScreenColumns; ++column) {
    const int at = column - start;
    const char glyph = at >= 0 && at < width ? text[static_cast<size_t>(at)] : ' ';
    frame.cells[(kScreenRows - 1) * kScreenColumns + column] = {static_cast<uint8_t>(glyph),
                                                                kYellow, kRed, false};
  }
}

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(int input_fd, int output_fd, ColourDepth depth,
                                   CursorControl cursor_control, KeyDecoder::EscapeTab escape_tab,
                                   OutputProfile profile, const TerminalOptions& options)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      cursor_control_(cursor_control),
      renderer_(depth, cursor_control, terminal_mode::Size()),
      decoder_(escape_tab),
      profile_choice_(options.profile),
      limits_(options.limits, 0) {
  if (profile == OutputProfile::kClassic) {
    renderer_.UseClassicProfile(false);  // iCE colours once the terminal answers as CTerm
    decoder_.SetAnsiBbs(true);
  }
  // The Linux console has no DCS: it would print the query's text.
  if (profile == OutputProfile::kModern && depth != ColourDepth::kTrueColour &&
      cursor_control != CursorControl::kLinuxConsole) {
    Write(kColourDepthQuery);
  }
  if (terminal_mode::Entered() && !terminal_mode::ReportedSize()) {
    Write(kSizeQuery);
    asking_size_ = true;
  }
  // Whether the terminal answers queries shows with its first answer, whenever that comes; until
  // then every frame is written.
  Write(kDeviceAttributesQuery);
  window_.Queried(SteadyNs());
}

TerminalFrontEnd::~TerminalFrontEnd() {
  AwaitAnswers();
}

void TerminalFrontEnd::AwaitAnswers() {
  const int64_t deadline = SteadyNs() + kLongestWaitForAnswersNs;
  while (window_.AwaitsAnswers() && SteadyNs() < deadline) {
    pollfd fd{input_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>((deadline - SteadyNs()) / 1'000'000) + 1) <= 0 ||
        (fd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      break;
    }
    ReadInput();
  }
}

bool TerminalFrontEnd::WantsFrames() const {
  return !catching_up_ && !window_.HoldsBack() &&
         std::chrono::steady_clock::now() - last_present_ >=
             std::chrono::nanoseconds(vga_timing::kFrameNs / 2);
}

void TerminalFrontEnd::Present(const ComposedFrame& frame) {
  last_present_ = std::chrono::steady_clock::now();
  HandleSignals();
  last_frame_ = frame;
  Draw(frame);
}

void TerminalFrontEnd::Draw(const ComposedFrame& frame) {
  std::string bytes;
  if (warning_) {
    ComposedFrame warned = frame;
    ShowOnBottomRow(warned, *warning_);
    bytes = renderer_.Render(warned);
  } else {
    bytes = renderer_.Render(frame);
  }
  redraw_due_ = false;
  if (bytes.empty()) return;
  const bool query = window_.Acknowledging();
  if (query) bytes += kDeviceAttributesQuery;
  Write(bytes);
  window_.Wrote(static_cast<int64_t>(bytes.size()));
  if (query) window_.Queried(SteadyNs());
}

void TerminalFrontEnd::DeliverKeys(Keyboard& keyboard, Clock& clock) {
  HandleSignals();
  ReadInput();
  KeepLimits(clock);
  if (suspend_waiting_) {
    suspend_waiting_ = false;
    Suspend();
  }
  window_.CheckForLostAnswers(SteadyNs());
  if (window_.NeedsQuery()) {
    Write(kDeviceAttributesQuery);
    window_.Queried(SteadyNs());
  }
  if (break_waiting_) keyboard.PressBreak();
  break_waiting_ = false;
  while (!keys_waiting_.empty() && keyboard.Push(keys_waiting_.front())) keys_waiting_.pop_front();
}

void TerminalFrontEnd::ReadInput() {
  std::vector<InputEvent> events;
  char buffer[4096];
  bool any = false;
  ssize_t count;
  while ((count = read(input_fd_, buffer, sizeof buffer)) > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<size_t>(count)), SteadyNs(), events);
    any = true;
  }
  // Only when nothing more has come can a lone ESC be the Esc key.
  if (!any) decoder_.Settle(SteadyNs(), events);
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::kKey:
        if (keys_waiting_.size() < kMostKeysWaiting) keys_waiting_.push_back(event.key);
        key_typed_ = true;
        break;
      case InputEvent::Kind::kBreak:
        break_waiting_ = true;
        break;
      case InputEvent::Kind::kSuspend:
        suspend_waiting_ = true;
        break;
      case InputEvent::Kind::kDeviceAttributes:
        window_.Answered(SteadyNs());
        if (event.from_cterm()) UseCtermProfile();
        break;
      case InputEvent::Kind::kCursorReport:
        if (std::exchange(asking_size_, false)) {
          answered_size_ = TerminalSize{event.column, event.row};
          Redraw();
        }
        break;
      case InputEvent::Kind::kColourReport:
        if (event.true_colour() && renderer_.profile() == OutputProfile::kModern) {
          renderer_.UseColourDepth(ColourDepth::kTrueColour);
          redraw_due_ = true;
        }
        break;
    }
  }
}

void TerminalFrontEnd::AwaitKeys(Keyboard& keyboard, Clock& clock) {
  // Still, but not drawn again since a resize or a suspend: the next frame must come.
  Await(keyboard, clock, DisplayStill() && !redraw_due_);
}

void TerminalFrontEnd::Await(Keyboard& keyboard, Clock& clock, bool display_still) {
  // The program waits for a key, so emulated time need not lag real time: what it drew shows in
  // the next frame that is due, not a frame later.
  clock.AdvanceTo(clock.RealNow());
  // Wake for a key, a signal, the end of the escape wait or of a paste, or the display's next
  // event, whichever is first: the display goes on showing frames while the program waits, unless
  // they can only repeat the last one. -1: no time-out.
  int64_t wait_ns = display_still ? -1
                                  : std::clamp<int64_t>(clock.NextEventAt() - clock.RealNow(), 0,
                                                        vga_timing::kFrameNs);
  if (const int64_t deadline = decoder_.SettleDeadline(); deadline >= 0) {
    const int64_t settle_ns = std::max<int64_t>(deadline - SteadyNs(), 0);
    wait_ns = wait_ns < 0 ? settle_ns : std::min(wait_ns, settle_ns);
  }
  if (const int64_t change = limits_.NextChangeAt(clock.RealNow()); change >= 0) {
    const int64_t limit_ns = std::max<int64_t>(change - clock.RealNow(), 0);
    wait_ns = wait_ns < 0 ? limit_ns : std::min(wait_ns, limit_ns);
  }
  pollfd fds[] = {{input_fd_, POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
  const timespec timeout{.tv_sec = static_cast<time_t>(wait_ns / 1'000'000'000),
                         .tv_nsec = static_cast<long>(wait_ns % 1'000'000'000)};
  ppoll(fds, std::size(fds), wait_ns < 0 ? nullptr : &timeout, nullptr);
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    ExitProcess(kHangUpExitCode, "omniapp: the terminal has gone away");
  }
  // After sleeping through frames that could only repeat the last one, emulated time catches up
  // without them: a frame drawn now, at no frame's start, would hold back the next one (see
  // WantsFrames), which shows what the key brought.
  catching_up_ = display_still;
  clock.AdvanceTo(clock.RealNow());
  catching_up_ = false;
  DeliverKeys(keyboard, clock);
}

void TerminalFrontEnd::UseCtermProfile() {
  if (cterm_ || profile_choice_ == ProfileChoice::kModern) return;
  cterm_ = true;
  terminal_mode::SwitchToClassic();
  decoder_.SetAnsiBbs(true);
  renderer_.UseClassicProfile(true);
  redraw_due_ = true;
}

void TerminalFrontEnd::KeepLimits(Clock& clock) {
  const int64_t now = clock.RealNow();
  if (std::exchange(key_typed_, false)) limits_.KeyTyped(now);
  if (const std::optional<std::string> ended = limits_.Ended(now)) {
    ExitProcess(kHangUpExitCode, "omniapp: " + *ended + "; the session has ended");
  }
  std::optional<std::string> warning = limits_.Warning(now);
  if (warning == warning_) return;
  warning_ = std::move(warning);
  if (last_frame_) Draw(*last_frame_);
}

void TerminalFrontEnd::HandleSignals() {
  const terminal_signals::Pending pending = terminal_signals::Take();
  if (pending.suspend) Suspend();
  if (pending.continued) {
    terminal_mode::Enter(input_fd_, output_fd_, cursor_control_);
    Redraw();
  }
  if (pending.resized) Redraw();
}

void TerminalFrontEnd::Suspend() {
  AwaitAnswers();  // answers arriving later would be typed at the shell
  terminal_mode::Leave();
  terminal_signals::StopProcess();
  terminal_mode::Enter(input_fd_, output_fd_, cursor_control_);
  Redraw();
}

void TerminalFrontEnd::Redraw() {
  renderer_.Redraw(terminal_mode::ReportedSize().value_or(
      answered_size_.value_or(TerminalSize{kScreenColumns, kScreenRows})));
  redraw_due_ = true;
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
