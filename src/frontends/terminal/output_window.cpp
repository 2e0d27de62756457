/*
 * Tracks bytes in flight from query answers: Queried records the byte count and time, Answered
 * pops the oldest query, acknowledges its bytes and resizes the window, and CheckForLostAnswers
 * clears a stale queue.
 */
#include "frontends/terminal/output_window.h"

#include <algorithm>

namespace omni {

void OutputWindow::Queried(int64_t now_ns) {
  // Fullness is taken when the query is written, so only a query sent under load can grow the
  // window.
  queries_.push_back({written_, now_ns, InFlight() >= window_ / 2});
}

void OutputWindow::Answered(int64_t now_ns) {
  if (queries_.empty() || given_up_) return;  // an answer to no query of ours
  const Query query = queries_.front();
  queries_.pop_front();
  acknowledging_ = true;
  answered_since_lost_ = true;
  acknowledged_ = std::max(acknowledged_, query.written);
  const int64_t wait = now_ns - query.sent_at;
  quickest_answer_ = std::min(quickest_answer_, wait);
  if (wait - quickest_answer_ > kQueueingNs) {
    window_ = std::max(kSmallestWindow, window_ / 2);
  } else if (query.window_half_full) {
    window_ = std::min(kLargestWindow, window_ * 2);
  }
}

void OutputWindow::CheckForLostAnswers(int64_t now_ns) {
  if (!acknowledging_ || queries_.empty() || now_ns - queries_.front().sent_at <= kLongestWaitNs) {
    return;
  }
  // A second loss with no answer in between sets given_up_, which ends acknowledging and makes
  // Answered ignore every later answer.
  given_up_ = !answered_since_lost_;
  acknowledging_ = !given_up_;
  answered_since_lost_ = false;
  acknowledged_ = queries_.back().written;
  queries_.clear();
}

}  // namespace omni
