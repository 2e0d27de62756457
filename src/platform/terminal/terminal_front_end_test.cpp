#include "platform/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace omni {
namespace {

using namespace std::chrono_literals;

struct KeyPipe {
  KeyPipe() {
    EXPECT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  int fds[2] = {-1, -1};
};

// A terminal front-end reading keys from a pipe; what it would draw goes nowhere.
struct PipeTerminal {
  ~PipeTerminal() {
    close(keys[0]);
    close(keys[1]);
    close(output);
  }
  // Waits for keys as the PC does while its display is still; how long that took.
  std::chrono::steady_clock::duration AwaitWhileStill() {
    const auto start = std::chrono::steady_clock::now();
    front_end.AwaitKeysWhileStill(keyboard, clock);
    return std::chrono::steady_clock::now() - start;
  }

  KeyPipe pipe;
  int (&keys)[2] = pipe.fds;
  int output = open("/dev/null", O_WRONLY);
  TerminalFrontEnd front_end{keys[0], output, ColourDepth::kTrueColour, CursorControl::kDecscusr,
                             KeyDecoder::EscapeTab::kAltTab};
  Keyboard keyboard;
  Clock clock{Clock::Mode::kReal};
};

TEST(TerminalKeyWait, WhileTheDisplayIsStillSleepsUntilAKeyComes) {
  PipeTerminal terminal;
  std::thread typist([&] {
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(write(terminal.keys[1], "x", 1), 1);
  });
  const auto waited = terminal.AwaitWhileStill();
  typist.join();
  EXPECT_GE(waited, 140ms);  // no display frame woke it meanwhile (one is due every 14.3 ms)
  ASSERT_TRUE(terminal.keyboard.HasKey());
  EXPECT_EQ(terminal.keyboard.Pop()->character, 'x');
  // Emulated time has caught up with the time slept.
  EXPECT_GE(terminal.clock.Now(), terminal.clock.RealNow() - Clock::kLagSlackNs);
}

TEST(TerminalKeyWait, WhileTheDisplayIsStillStillWakesForALoneEsc) {
  PipeTerminal terminal;
  ASSERT_EQ(write(terminal.keys[1], "\x1b", 1), 1);
  terminal.AwaitWhileStill();  // reads the ESC, which may begin a sequence
  // Should the wait not end by itself, a key ends it after two seconds.
  std::mutex mutex;
  std::condition_variable done;
  bool woken = false;
  std::thread rescuer([&] {
    std::unique_lock lock(mutex);
    if (!done.wait_for(lock, 2s, [&] { return woken; })) {
      EXPECT_EQ(write(terminal.keys[1], "z", 1), 1);
    }
  });
  const auto waited = terminal.AwaitWhileStill();
  {
    std::lock_guard lock(mutex);
    woken = true;
  }
  done.notify_one();
  rescuer.join();
  EXPECT_LT(waited, 1s);
  ASSERT_TRUE(terminal.keyboard.HasKey());
  EXPECT_EQ(terminal.keyboard.Pop()->character, 0x1B);
}

}  // namespace
}  // namespace omni
