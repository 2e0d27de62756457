#include "frontends/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/pc.h"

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

}  // namespace
}  // namespace omni
