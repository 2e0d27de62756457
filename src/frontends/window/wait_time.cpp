#include "frontends/window/wait_time.h"

#include <algorithm>

namespace omni {

int WaitMilliseconds(int64_t wake_ns, int64_t now_ns) {
  if (wake_ns <= now_ns) return 0;
  // Compared before any rounding: a wake far off (or never) must not overflow.
  const int64_t wait_ns = wake_ns - now_ns;
  if (wait_ns >= int64_t{kLongestWaitMs} * 1'000'000) return kLongestWaitMs;
  return static_cast<int>((wait_ns + 999'999) / 1'000'000);
}

}  // namespace omni
