/*
 * Checks WaitMilliseconds against a table of wake times set relative to a fixed now, from already
 * due to never due.
 */
#include "frontends/window/wait_time.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

TEST(WaitMilliseconds, RoundsUpAndWaitsNoLongerThanASecond) {
  struct Case {
    int64_t wake_ns, now_ns;
    int ms;
  };
  constexpr int64_t kNow = 5'000'000'000;
  // A wake 14.268 ms ahead rounds up to 15; five seconds ahead and INT64_MAX both clamp to
  // kLongestWaitMs.
  const Case kCases[] = {
      {kNow - 1, kNow, 0},  // already due
      {kNow, kNow, 0},
      {kNow + 1, kNow, 1},            // never wake early
      {kNow + 14'268'000, kNow, 15},  // the next frame
      {kNow + 999'000'000, kNow, 999},
      {kNow + 5'000'000'000, kNow, kLongestWaitMs},
      {INT64_MAX, kNow, kLongestWaitMs},  // nothing due
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(WaitMilliseconds(c.wake_ns, c.now_ns), c.ms) << c.wake_ns << " at " << c.now_ns;
  }
}

}  // namespace
}  // namespace omni
