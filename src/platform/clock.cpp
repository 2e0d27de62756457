#include "platform/clock.h"

#include <algorithm>
#include <thread>

namespace omni {
namespace {
// Sleeping for less than this costs more than it saves; the display model stays within it.
constexpr int64_t kShortestSleepNs = 2'000'000;
// How far emulated time may fall behind real time before it is pulled forward. A sleep wakes up
// late, by tens of microseconds on an idle machine and by milliseconds on a busy one; without
// this slack the work done right after a wait would be charged that lateness too, and a program
// that woke for a vertical retrace (64 us long) would find it over already. It stays under a
// frame, so what the display shows is never late by more than that.
constexpr int64_t kLagSlackNs = 10'000'000;
}  // namespace

Clock::Clock(Mode mode) : mode_(mode), power_on_(std::chrono::steady_clock::now()) {}

int64_t Clock::RealNow() const {
  if (mode_ == Mode::kVirtual) return now_;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              power_on_)
      .count();
}

void Clock::SleepUntil(int64_t t) const {
  if (mode_ == Mode::kVirtual) return;
  const int64_t ahead = t - RealNow();
  if (ahead >= kShortestSleepNs) std::this_thread::sleep_for(std::chrono::nanoseconds(ahead));
}

void Clock::AdvanceTo(int64_t t, int64_t catch_up_limit) {
  if (mode_ == Mode::kReal) {
    const int64_t real = RealNow();
    t = std::max(t, std::min(real - kLagSlackNs, std::max(catch_up_limit, real - kLongestLagNs)));
  }
  while (device_ != nullptr && device_->NextEventAt() <= t) {
    const int64_t event = device_->NextEventAt();
    SleepUntil(event);
    now_ = std::max(now_, event);
    device_->RunEvent(event);
  }
  SleepUntil(t);
  now_ = std::max(now_, t);
}

}  // namespace omni
