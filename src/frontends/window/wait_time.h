#pragma once

#include <cstdint>

namespace omni {

// However long nothing can change, a wait for events wakes this often.
constexpr int kLongestWaitMs = 1000;

// The milliseconds to wait for events from `now_ns` until `wake_ns` (INT64_MAX: nothing is due),
// rounded up so as not to wake before it, and at most kLongestWaitMs.
int WaitMilliseconds(int64_t wake_ns, int64_t now_ns);

}  // namespace omni
