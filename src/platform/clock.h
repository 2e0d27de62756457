#pragma once

#include <chrono>
#include <cstdint>

namespace omni {

// Something that happens at fixed points of emulated time (the display's frame events). The
// clock stops at each such point on its way forward.
class TimedDevice {
 public:
  virtual ~TimedDevice() = default;
  virtual int64_t NextEventAt() const = 0;   // emulated ns of the next event
  virtual void RunEvent(int64_t at_ns) = 0;  // the clock has reached that event
};

// How the PC's thread lets real time pass while emulated time is ahead of it: the host's sleep
// by default; a browser instead returns to its event loop until the time is up.
class RealTimeSleep {
 public:
  virtual ~RealTimeSleep() = default;
  virtual void SleepFor(std::chrono::nanoseconds duration);
};

// The emulated PC's time, in nanoseconds since power-on. Work charges time to it (a port access,
// a delay); it stops at every event of the device it drives. A real clock lets emulated time lag
// real time by no more than a sleep's lateness (10 ms; a status poller may ask for longer), and
// sleeps while emulated time runs ahead, so the display keeps its true pace; a virtual clock only
// moves when charged, so tests replay whole animations instantly.
class Clock {
 public:
  enum class Mode { kReal, kVirtual };

  // A real clock waits through `sleep`; without one, through the host's sleep.
  explicit Clock(Mode mode, RealTimeSleep* sleep = nullptr);

  Mode mode() const { return mode_; }
  int64_t Now() const { return now_; }
  void Drive(TimedDevice* device) { device_ = device; }

  // When the driven device's next event is due, in emulated time.
  int64_t NextEventAt() const { return device_ != nullptr ? device_->NextEventAt() : INT64_MAX; }

  void Advance(int64_t ns) { AdvanceTo(now_ + ns); }
  // Moves emulated time to `t` (never backwards), running the device's events on the way. In
  // real mode it first takes up the real time that has passed, but for the slack, and sleeps
  // until `t` is due.
  void AdvanceTo(int64_t t) { AdvanceTo(t, INT64_MAX); }
  // The same, taking up real time only as far as `catch_up_limit`: a reader that must see what
  // happens at that moment (a status poller after the process was held up) lets emulated time
  // lag real time, and catches up one such moment per call. Never by more than kLongestLagNs:
  // a process held up that long was stopped, and its time jumps.
  void AdvanceTo(int64_t t, int64_t catch_up_limit);
  static constexpr int64_t kLongestLagNs = 100'000'000;
  // How far emulated time may fall behind real time before it is pulled forward. A sleep wakes
  // up late, by tens of microseconds on an idle machine and by milliseconds on a busy one;
  // without this slack the work done right after a wait would be charged that lateness too, and
  // a program that woke for a vertical retrace (64 us long) would find it over already. It stays
  // under a frame, so what the display shows is never late by more than that.
  static constexpr int64_t kLagSlackNs = 10'000'000;
  // Sleeping for less than this costs more than it saves: emulated time runs ahead of real time
  // by up to this much.
  static constexpr int64_t kShortestSleepNs = 2'000'000;
  // Real mode: emulated time takes up the real time that has passed, but for the slack. Virtual
  // mode: nothing.
  void CatchUpWithRealTime() { AdvanceTo(now_); }

  // Real time since power-on; in virtual mode, emulated time.
  int64_t RealNow() const;

 private:
  void SleepUntil(int64_t t) const;

  Mode mode_;
  RealTimeSleep* sleep_;
  int64_t now_ = 0;
  TimedDevice* device_ = nullptr;
  std::chrono::steady_clock::time_point power_on_;
};

}  // namespace omni
