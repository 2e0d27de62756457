/*
 * Runs the emulated clock. In real mode it sleeps so emulated time keeps pace with the host's
 * steady clock; in virtual mode it moves only when it is charged.
 */
#include "platform/clock.h"

#include <algorithm>
#include <thread>

namespace omni {

void RealTimeSleep::SleepFor(std::chrono::nanoseconds duration) {
  std::this_thread::sleep_for(duration);
}

Clock::Clock(Mode mode, RealTimeSleep* sleep)
    : mode_(mode), sleep_(sleep), power_on_(std::chrono::steady_clock::now()) {}

int64_t Clock::RealNow() const {
  if (mode_ == Mode::kVirtual) return now_;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              power_on_)
      .count();
}

void Clock::SleepUntil(int64_t t) const {
  if (mode_ == Mode::kVirtual) return;
  const int64_t ahead = t - RealNow();
  if (ahead < kShortestSleepNs) return;
  if (sleep_ != nullptr) {
    sleep_->SleepFor(std::chrono::nanoseconds(ahead));
  } else {
    std::this_thread::sleep_for(std::chrono::nanoseconds(ahead));
  }
}

void Clock::AdvanceTo(int64_t t, int64_t catch_up_limit) {
  if (mode_ == Mode::kReal) {
    const int64_t real = RealNow();
    // Worked example: at real 500 ms with t at 300 ms and no limit, t becomes min(490, max) = 490
    // ms. With a limit of 350 ms it becomes min(490, max(350, 400)) = 400 ms.
    t = std::max(t, std::min(real - kLagSlackNs, std::max(catch_up_limit, real - kLongestLagNs)));
  }
  // Events due by t run in order, each after sleeping until it is due; an event behind now_ does
  // not move time back.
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
