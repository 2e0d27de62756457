#include "platform/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/vga_timing.h"

namespace omni {
namespace {

// A device with an event every `period` ns, recording the emulated and real time of each run.
class Ticker : public TimedDevice {
 public:
  Ticker(Clock& clock, int64_t period) : clock_(clock), period_(period) {}
  int64_t NextEventAt() const override { return next_; }
  void RunEvent(int64_t at_ns) override {
    events.push_back(at_ns);
    real_times.push_back(clock_.RealNow());
    next_ += period_;
  }
  std::vector<int64_t> events, real_times;

 private:
  Clock& clock_;
  int64_t period_;
  int64_t next_ = 0;
};

TEST(Clock, VirtualTimeMovesOnlyWhenChargedAndStopsAtEveryEvent) {
  Clock clock(Clock::Mode::kVirtual);
  Ticker ticker(clock, 1'000);
  clock.Drive(&ticker);
  clock.Advance(3'500);
  EXPECT_EQ(clock.Now(), 3'500);
  EXPECT_EQ(clock.RealNow(), 3'500);
  EXPECT_EQ(ticker.events, (std::vector<int64_t>{0, 1'000, 2'000, 3'000}));
  clock.AdvanceTo(100);  // never backwards
  EXPECT_EQ(clock.Now(), 3'500);
  clock.CatchUpWithRealTime();
  EXPECT_EQ(clock.Now(), 3'500);
}

TEST(Clock, RealTimeSleepsWhileEmulatedTimeIsAhead) {
  Clock clock(Clock::Mode::kReal);
  Ticker ticker(clock, 5'000'000);
  clock.Drive(&ticker);
  clock.Advance(20'000'000);
  // 20 ms take 20 ms, less the 2 ms the clock may run ahead without sleeping.
  EXPECT_GE(clock.RealNow(), 18'000'000);
  // Each event ran when its time had come, not all at once.
  ASSERT_EQ(ticker.events.size(), 5u);
  for (size_t i = 0; i < ticker.events.size(); ++i) {
    EXPECT_GE(ticker.real_times[i], ticker.events[i] - 2'000'000) << i;  // sleeps of 2 ms and more
  }
}

// Emulated time may lag real time by a sleep's lateness, never by a frame.
TEST(Clock, RealTimeLagsByLessThanAFrame) {
  Clock clock(Clock::Mode::kReal);
  Ticker ticker(clock, 1'000'000);
  clock.Drive(&ticker);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  clock.CatchUpWithRealTime();
  EXPECT_GE(clock.Now(), clock.RealNow() - vga_timing::kFrameNs);
  EXPECT_GE(ticker.events.size(), 26u);  // every event up to there ran, none skipped
  for (size_t i = 0; i < ticker.events.size(); ++i) {
    EXPECT_EQ(ticker.events[i], int64_t(i) * 1'000'000);
  }
}

}  // namespace
}  // namespace omni
