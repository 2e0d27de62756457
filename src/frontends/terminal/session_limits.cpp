/*
 * Tracks a session's idle timeout and time limit on nanosecond timestamps. It gives the reason the
 * session ended, the warning to show, and the next moment either can change. The time limit counts
 * from the start and the idle timeout from the last key, which KeyTyped moves. The private helpers
 * dereference their setting, so each caller checks the optional first.
 */
#include "frontends/terminal/session_limits.h"

#include <algorithm>

namespace omni {
namespace {

// Whole minutes, rounded up, with their unit: "1 minute", "2 minutes".
std::string Minutes(int64_t ns) {
  // Rounds up and never goes below 1: 30 s left gives (30e9 + 60e9 - 1) / 60e9 = 1, and 61 s gives
  // 2.
  const int64_t minutes =
      std::max<int64_t>(1, (ns + SessionLimits::kMinuteNs - 1) / SessionLimits::kMinuteNs);
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace

SessionLimits::SessionLimits(Settings settings, int64_t start_ns)
    : settings_(settings), start_ns_(start_ns), last_key_ns_(start_ns) {}

int64_t SessionLimits::IdleWarningAt() const {
  const int64_t timeout = *settings_.idle_timeout_ns;
  // A 10-minute timeout warns 9 minutes after the last key. A 1-minute timeout, under twice
  // kIdleWarningNs, warns half-way, at 30 seconds.
  return last_key_ns_ + (timeout >= 2 * kIdleWarningNs ? timeout - kIdleWarningNs : timeout / 2);
}

std::optional<std::string> SessionLimits::Ended(int64_t now_ns) const {
  // The time limit is checked first, so when both have run out its reason is the one given.
  if (settings_.time_limit_ns && now_ns >= TimeEndsAt()) {
    return "the session's time limit of " + Minutes(*settings_.time_limit_ns) + " is over";
  }
  if (settings_.idle_timeout_ns && now_ns >= IdleEndsAt()) {
    return "no key was pressed for " + Minutes(*settings_.idle_timeout_ns);
  }
  return std::nullopt;
}

std::optional<std::string> SessionLimits::Warning(int64_t now_ns) const {
  if (settings_.time_limit_ns && now_ns >= TimeEndsAt() - kTimeWarningNs) {
    return "Time is nearly up: this session ends in " + Minutes(TimeEndsAt() - now_ns) +
           ". Press F10 to save.";
  }
  if (settings_.idle_timeout_ns && now_ns >= IdleWarningAt()) {
    return "No key for a while: this session ends in " + Minutes(IdleEndsAt() - now_ns) +
           " unless a key is pressed.";
  }
  return std::nullopt;
}

int64_t SessionLimits::NextChangeAt(int64_t now_ns) const {
  int64_t next = INT64_MAX;
  const auto consider = [&](int64_t at) {
    if (at > now_ns) next = std::min(next, at);
  };
  // Before its warning a limit changes nothing; during it, the minutes counted down change at
  // each whole minute before the end.
  const auto limit = [&](int64_t warning_at, int64_t ends_at) {
    if (now_ns < warning_at) return consider(warning_at);
    consider(ends_at);
    // This is the next whole-minute boundary before the end that lies after now. With the end at 5
    // min and now at 3 min, (2 min - 1) / kMinuteNs = 1, giving 5 - 1 = 4 min, when the countdown
    // drops from 2 minutes to 1.
    consider(ends_at - (ends_at - now_ns - 1) / kMinuteNs * kMinuteNs);
  };
  if (settings_.time_limit_ns) limit(TimeEndsAt() - kTimeWarningNs, TimeEndsAt());
  if (settings_.idle_timeout_ns) limit(IdleWarningAt(), IdleEndsAt());
  return next == INT64_MAX ? -1 : next;
}

}  // namespace omni
