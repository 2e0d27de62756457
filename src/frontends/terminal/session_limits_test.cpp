/*
 * Checks SessionLimits on exact nanosecond timestamps: no limits, an idle timeout that a key
 * restarts, a short timeout's half-way warning, and a time limit that keys do not extend.
 */
#include "frontends/terminal/session_limits.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

constexpr int64_t kMinute = SessionLimits::kMinuteNs;
constexpr int64_t kSecond = 1'000'000'000;

TEST(SessionLimits, NoLimitsNeverEnd) {
  const SessionLimits limits({}, 0);
  EXPECT_EQ(limits.Ended(1000 * kMinute), std::nullopt);
  EXPECT_EQ(limits.Warning(1000 * kMinute), std::nullopt);
  EXPECT_EQ(limits.NextChangeAt(0), -1);
}

// Ten minutes without a key: a warning for the last minute, then the end; a key puts both off.
TEST(SessionLimits, IdleTimeoutWarnsThenEnds) {
  SessionLimits limits({.idle_timeout_ns = 10 * kMinute, .time_limit_ns = {}}, 5 * kSecond);
  // Start at 5 s with a 10-minute timeout: the warning begins at 5 s + 9 min, one minute before
  // the end.
  EXPECT_EQ(limits.NextChangeAt(5 * kSecond), 5 * kSecond + 9 * kMinute);
  EXPECT_EQ(limits.Warning(5 * kSecond + 9 * kMinute - 1), std::nullopt);
  EXPECT_EQ(limits.Warning(5 * kSecond + 9 * kMinute),
            "No key for a while: this session ends in 1 minute unless a key is pressed.");
  // A key at 9 min 30 s moves the idle end to 19 min 30 s and its warning to 18 min 30 s, so 10
  // min shows nothing.
  limits.KeyTyped(9 * kMinute + 30 * kSecond);
  EXPECT_EQ(limits.Warning(10 * kMinute), std::nullopt);
  EXPECT_EQ(limits.Ended(19 * kMinute + 29 * kSecond), std::nullopt);
  // Inside the warning, the next change is the end itself, one second away.
  EXPECT_EQ(limits.NextChangeAt(19 * kMinute + 29 * kSecond), 19 * kMinute + 30 * kSecond);
  EXPECT_EQ(limits.Ended(19 * kMinute + 30 * kSecond), "no key was pressed for 10 minutes");
}

TEST(SessionLimits, ShortIdleTimeoutWarnsHalfWay) {
  const SessionLimits limits({.idle_timeout_ns = kMinute, .time_limit_ns = {}}, 0);
  EXPECT_EQ(limits.NextChangeAt(0), 30 * kSecond);
  EXPECT_NE(limits.Warning(30 * kSecond), std::nullopt);
  EXPECT_EQ(limits.Ended(kMinute), "no key was pressed for 1 minute");
}

// The minutes a BBS grants: two minutes' warning, counted down, then the end, keys or not.
TEST(SessionLimits, TimeLimitCountsDownThenEnds) {
  SessionLimits limits({.idle_timeout_ns = 10 * kMinute, .time_limit_ns = 5 * kMinute}, 0);
  // The time limit warns at 3 min, before the idle warning at 9 min, so the earlier one is the
  // next change.
  EXPECT_EQ(limits.NextChangeAt(0), 3 * kMinute);
  EXPECT_EQ(limits.Warning(3 * kMinute),
            "Time is nearly up: this session ends in 2 minutes. Press F10 to save.");
  EXPECT_EQ(limits.NextChangeAt(3 * kMinute), 4 * kMinute);
  EXPECT_EQ(limits.Warning(4 * kMinute + 1),
            "Time is nearly up: this session ends in 1 minute. Press F10 to save.");
  // A key here moves only the idle end; the time limit still ends at 5 min.
  limits.KeyTyped(4 * kMinute + 59 * kSecond);
  EXPECT_EQ(limits.NextChangeAt(4 * kMinute + 59 * kSecond), 5 * kMinute);
  EXPECT_EQ(limits.Ended(5 * kMinute), "the session's time limit of 5 minutes is over");
}

}  // namespace
}  // namespace omni
