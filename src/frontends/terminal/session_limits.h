#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace omni {

// How long a session may last: an idle timeout (no key for so long ends it) and a time limit
// (the minutes a BBS grants its caller). Each is announced on the status row before it ends the
// session, which then ends as a hang-up does. Times are the clock's nanoseconds.
class SessionLimits {
 public:
  static constexpr int64_t kMinuteNs = 60'000'000'000;
  // The time limit is announced this long before it ends the session.
  static constexpr int64_t kTimeWarningNs = 2 * kMinuteNs;
  // The idle timeout is announced this long before, or half-way for a timeout under two minutes.
  static constexpr int64_t kIdleWarningNs = kMinuteNs;

  struct Settings {
    std::optional<int64_t> idle_timeout_ns;  // nothing: no idle timeout
    std::optional<int64_t> time_limit_ns;    // nothing: no time limit
  };
  SessionLimits(Settings settings, int64_t start_ns);

  void KeyTyped(int64_t now_ns) { last_key_ns_ = now_ns; }

  // Why the session has ended by `now_ns`; nothing while it goes on.
  std::optional<std::string> Ended(int64_t now_ns) const;
  // The warning the status row shows at `now_ns`; nothing when there is none.
  std::optional<std::string> Warning(int64_t now_ns) const;
  // When the next warning begins, its text changes, or the session ends, after `now_ns`; -1 when
  // no limit applies.
  int64_t NextChangeAt(int64_t now_ns) const;

 private:
  int64_t IdleEndsAt() const { return last_key_ns_ + *settings_.idle_timeout_ns; }
  int64_t IdleWarningAt() const;
  int64_t TimeEndsAt() const { return start_ns_ + *settings_.time_limit_ns; }

  Settings settings_;
  int64_t start_ns_;
  int64_t last_key_ns_;
};

}  // namespace omni
