#include "frontends/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/pc.h"
#include "platform/process_exit.h"
#include "testing/terminal/vterm_screen.h"

namespace omni {
namespace {

using namespace std::chrono_literals;

// A pipe whose reading end does not block.
struct Pipe {
  Pipe() {
    EXPECT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

// A terminal front-end reading keys from a pipe and drawing into another.
struct PipeTerminal {
  void Type(std::string_view bytes) const {
    EXPECT_EQ(write(keys.fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What has been drawn since the last call.
  std::string Drawn() const {
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = read(screen.fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
    return bytes;
  }

  Pipe keys, screen;
  TerminalFrontEnd front_end{keys.fds[0], screen.fds[1], ColourDepth::kTrueColour,
                             CursorControl::kDecscusr, KeyDecoder::EscapeTab::kAltTab};
  Keyboard keyboard;
  Clock clock{Clock::Mode::kReal};
};

// The same, shown a still screen by a PC of its own: the text mode's blank screen, drawn.
struct StillTerminal : PipeTerminal {
  StillTerminal() {
    pc.SetTextMode3();
    pc.Delay(30);
  }
  // Waits for keys as the program does; how long that took.
  std::chrono::steady_clock::duration AwaitKeys() {
    const auto start = std::chrono::steady_clock::now();
    front_end.AwaitKeys(pc.keyboard(), pc.clock());
    return std::chrono::steady_clock::now() - start;
  }

  Pc pc{Clock::Mode::kReal, front_end};
};

TEST(TerminalKeyWait, WhileTheDisplayIsStillSleepsUntilAKeyComes) {
  StillTerminal terminal;
  std::thread typist([&] {
    std::this_thread::sleep_for(150ms);
    terminal.Type("x");
  });
  const auto waited = terminal.AwaitKeys();
  typist.join();
  EXPECT_GE(waited, 140ms);  // no display frame woke it meanwhile (one is due every 14.3 ms)
  ASSERT_TRUE(terminal.pc.keyboard().HasKey());
  EXPECT_EQ(terminal.pc.keyboard().Pop()->character, 'x');
  // Emulated time has caught up with the time slept.
  EXPECT_GE(terminal.pc.clock().Now(), terminal.pc.clock().RealNow() - Clock::kLagSlackNs);
}

TEST(TerminalKeyWait, WhileTheDisplayIsStillStillWakesForALoneEsc) {
  StillTerminal terminal;
  terminal.Type("\x1b");
  terminal.AwaitKeys();  // reads the ESC, which may begin a sequence
  // Should the wait not end by itself, a key ends it after two seconds.
  std::mutex mutex;
  std::condition_variable done;
  bool woken = false;
  std::thread rescuer([&] {
    std::unique_lock lock(mutex);
    if (!done.wait_for(lock, 2s, [&] { return woken; })) {
      terminal.Type("z");
    }
  });
  const auto waited = terminal.AwaitKeys();
  {
    std::lock_guard lock(mutex);
    woken = true;
  }
  done.notify_one();
  rescuer.join();
  EXPECT_LT(waited, 1s);
  ASSERT_TRUE(terminal.pc.keyboard().HasKey());
  EXPECT_EQ(terminal.pc.keyboard().Pop()->character, 0x1B);
}

}  // namespace
}  // namespace omni

namespace omni {
namespace {

// A frame of one glyph everywhere, some 2 KB to draw.
ComposedFrame FrameOf(uint8_t glyph) {
  ComposedFrame frame;
  for (FrameCell& cell : frame.cells) cell = {glyph, {170, 170, 170}, {0, 0, 0}, false};
  return frame;
}

// Frames are presented at most every half frame period.
void NextFrameDue() {
  std::this_thread::sleep_for(8ms);
}

TEST(TerminalFrontEnd, FramesWaitForTheTerminalToAnswerForEnoughOfThem) {
  PipeTerminal terminal;
  EXPECT_EQ(terminal.Drawn(), "\x1b[c");  // asks at once whether the terminal answers
  // No answer yet: every frame is drawn, and no query follows it.
  for (const uint8_t glyph : {'a', 'b'}) {
    NextFrameDue();
    ASSERT_TRUE(terminal.front_end.WantsFrames());
    terminal.front_end.Present(FrameOf(glyph));
    EXPECT_FALSE(terminal.Drawn().ends_with("\x1b[c"));
  }
  // The answer comes between two keys, which arrive in their order.
  terminal.Type("x\x1b[?62;22cy");
  terminal.front_end.DeliverKeys(terminal.keyboard, terminal.clock);
  EXPECT_EQ(terminal.keyboard.Pop()->character, 'x');
  EXPECT_EQ(terminal.keyboard.Pop()->character, 'y');
  EXPECT_FALSE(terminal.keyboard.HasKey());
  // That answered the query before the frames: they are more than the window holds, and a
  // query goes after them at once. Its answer lets the next frame be drawn, with its own query.
  EXPECT_EQ(terminal.Drawn(), "\x1b[c");
  NextFrameDue();
  EXPECT_FALSE(terminal.front_end.WantsFrames());
  terminal.Type("\x1b[?62;22c");
  terminal.front_end.DeliverKeys(terminal.keyboard, terminal.clock);
  ASSERT_TRUE(terminal.front_end.WantsFrames());
  terminal.front_end.Present(FrameOf('c'));
  EXPECT_TRUE(terminal.Drawn().ends_with("\x1b[c"));
  // Unanswered, frames soon fill the window; the answers let the next one go.
  int unanswered = 1;
  for (uint8_t glyph = 'd'; glyph < 'z'; ++glyph) {
    NextFrameDue();
    if (!terminal.front_end.WantsFrames()) break;
    terminal.front_end.Present(FrameOf(glyph));
    ++unanswered;
  }
  EXPECT_FALSE(terminal.front_end.WantsFrames());
  for (int i = 0; i < unanswered; ++i) terminal.Type("\x1b[?62;22c");
  terminal.front_end.DeliverKeys(terminal.keyboard, terminal.clock);
  EXPECT_TRUE(terminal.front_end.WantsFrames());
}

}  // namespace
}  // namespace omni

namespace omni {
namespace {

// The frames slept through are not drawn on waking, not even one: a frame drawn then would hold
// back the frame after it, the one that shows what the key brought.
TEST(TerminalFrontEnd, WakingForAKeyLeavesTheNextFrameFree) {
  StillTerminal terminal;
  std::thread typist([&] {
    std::this_thread::sleep_for(100ms);
    terminal.Type("k");
  });
  EXPECT_EQ(terminal.pc.ReadKeyCode(), 'k');
  typist.join();
  EXPECT_TRUE(terminal.front_end.WantsFrames());
}

// The session's limits on the virtual clock: the idle timeout's warning on the bottom row, a key
// that puts it off, then the end, as a hang-up ends the program.
TEST(TerminalFrontEnd, IdleTimeoutWarnsOnTheBottomRowThenEndsTheSession) {
  constexpr int64_t kMinute = SessionLimits::kMinuteNs;
  constexpr int64_t kSecond = 1'000'000'000;
  Pipe keys, screen;
  TerminalOptions options;
  options.limits.idle_timeout_ns = 3 * kMinute;
  TerminalFrontEnd front_end{keys.fds[0],
                             screen.fds[1],
                             ColourDepth::kTrueColour,
                             CursorControl::kDecscusr,
                             KeyDecoder::EscapeTab::kAltTab,
                             OutputProfile::kModern,
                             options};
  Pc pc{Clock::Mode::kVirtual, front_end};
  const auto drawn = [&] {
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = read(screen.fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
    return bytes;
  };
  pc.SetTextMode3();
  pc.Delay(30);
  pc.clock().AdvanceTo(2 * kMinute - 1);
  front_end.DeliverKeys(pc.keyboard(), pc.clock());
  const std::string kWarning = "No key for a while: this session ends in 1 minute";
  EXPECT_EQ(drawn().find(kWarning), std::string::npos);
  pc.clock().AdvanceTo(2 * kMinute);
  front_end.DeliverKeys(pc.keyboard(), pc.clock());
  EXPECT_NE(drawn().find(kWarning), std::string::npos);
  // A key, read at the next frame, puts the end off and takes the warning away.
  EXPECT_EQ(write(keys.fds[1], "x", 1), 1);
  pc.clock().AdvanceTo(2 * kMinute + kSecond);
  EXPECT_EQ(drawn().find(kWarning), std::string::npos);
  EXPECT_NO_THROW(pc.clock().AdvanceTo(5 * kMinute - kSecond));
  try {
    pc.clock().AdvanceTo(5 * kMinute + kSecond);
    ADD_FAILURE() << "the session goes on";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, 129);
    EXPECT_EQ(exit.report, "omniapp: no key was pressed for 3 minutes; the session has ended");
  }
}

// A terminal that answers the device attributes request as CTerm is drawn on in the classic
// profile from then on, unless the modern one was asked for.
TEST(TerminalFrontEnd, CtermsAnswerChoosesTheClassicProfile) {
  for (const ProfileChoice choice : {ProfileChoice::kAuto, ProfileChoice::kModern}) {
    Pipe keys, screen;
    TerminalOptions options;
    options.profile = choice;
    TerminalFrontEnd front_end{keys.fds[0],
                               screen.fds[1],
                               ColourDepth::kTrueColour,
                               CursorControl::kDecscusr,
                               KeyDecoder::EscapeTab::kAltTab,
                               OutputProfile::kModern,
                               options};
    Pc pc{Clock::Mode::kVirtual, front_end};
    const std::string kAnswer = "\x1b[=67;84;101;114;109;1;316c";
    EXPECT_EQ(write(keys.fds[1], kAnswer.data(), kAnswer.size()),
              static_cast<ssize_t>(kAnswer.size()));
    front_end.DeliverKeys(pc.keyboard(), pc.clock());
    pc.SetTextMode3();
    pc.Delay(30);
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = read(screen.fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
    // The classic profile turns autowrap off and sends no synchronized update.
    const bool classic = choice == ProfileChoice::kAuto;
    EXPECT_EQ(bytes.find("\x1b[?7l") != std::string::npos, classic);
    EXPECT_EQ(bytes.find("\x1b[?2026h") != std::string::npos, !classic);
  }
}

// A terminal that has 24-bit colour says so when asked, as libvterm does: the front-end draws in
// 24-bit colour from then on.
TEST(TerminalFrontEnd, TerminalAskedForItsColourDepthTellsIt) {
  testing::VtermScreen terminal({80, 25}, ColourDepth::kTrueColour);
  terminal.Feed(TerminalFrontEnd::kColourDepthQuery);
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed(terminal.answers(), 0, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].true_colour());

  Pipe keys, screen;
  TerminalFrontEnd front_end{keys.fds[0], screen.fds[1], ColourDepth::k256,
                             CursorControl::kDecscusr, KeyDecoder::EscapeTab::kAltTab};
  Pc pc{Clock::Mode::kVirtual, front_end};
  EXPECT_EQ(write(keys.fds[1], terminal.answers().data(), terminal.answers().size()),
            static_cast<ssize_t>(terminal.answers().size()));
  front_end.DeliverKeys(pc.keyboard(), pc.clock());
  pc.SetTextMode3();
  pc.Delay(30);
  std::string bytes;
  char buffer[4096];
  ssize_t count;
  while ((count = read(screen.fds[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, count);
  EXPECT_EQ(bytes.find(TerminalFrontEnd::kColourDepthQuery), 0u);
  EXPECT_NE(bytes.find("48;2;0;0;0m"), std::string::npos);  // the screen's black, in 24-bit
}

}  // namespace
}  // namespace omni
