#pragma once

#include <cstdint>
#include <deque>

namespace omni {

// What a terminal has yet to process of the bytes written to it, known from its answers to
// queries written after them: a terminal answers a query once it has processed everything before
// it. While the bytes in flight fill the window, the front-end composes nothing new, so a slow
// link carries the latest picture rather than a backlog of old ones. The window adapts: it halves
// when an answer comes later than the quickest one by more than kQueueingNs (bytes are queueing on
// the way), and doubles when an answer to a query written with the window half full or more comes
// promptly, between kSmallestWindow and kLargestWindow bytes. The largest window is far below what
// a pseudo-terminal holds, so a write never waits for a reader that has stopped reading.
class OutputWindow {
 public:
  static constexpr int64_t kSmallestWindow = 2 * 1024;
  static constexpr int64_t kLargestWindow = 32 * 1024;
  static constexpr int64_t kQueueingNs = 20'000'000;
  // A query unanswered for this long has lost its answer (cut up on the way, say): the queries
  // waiting are dropped and what they followed taken as processed. If no answer has come since
  // the last time, the terminal has stopped answering, and from then on nothing is held back.
  static constexpr int64_t kLongestWaitNs = 5'000'000'000;

  void Wrote(int64_t bytes) { written_ += bytes; }
  // A query was written after the bytes written so far.
  void Queried(int64_t now_ns);
  // The terminal has answered the oldest query.
  void Answered(int64_t now_ns);
  // What an answer that is kLongestWaitNs late means (see there).
  void CheckForLostAnswers(int64_t now_ns);

  // Whether the terminal answers (it has answered a query and not stopped): only then are
  // queries written after each frame and frames held back.
  bool Acknowledging() const { return acknowledging_; }
  bool HoldsBack() const { return acknowledging_ && InFlight() >= window_; }
  bool AwaitsAnswers() const { return acknowledging_ && !queries_.empty(); }
  // Whether bytes are in flight with no query after them (written before the terminal first
  // answered): only a query now can tell when they are processed.
  bool NeedsQuery() const { return acknowledging_ && queries_.empty() && InFlight() > 0; }
  int64_t InFlight() const { return written_ - acknowledged_; }
  int64_t window() const { return window_; }

 private:
  struct Query {
    int64_t written;  // the bytes written before it
    int64_t sent_at;
    bool window_half_full;
  };
  std::deque<Query> queries_;
  int64_t written_ = 0, acknowledged_ = 0;
  int64_t window_ = kSmallestWindow;
  int64_t quickest_answer_ = INT64_MAX;
  bool acknowledging_ = false;
  bool given_up_ = false;
  bool answered_since_lost_ = true;
};

}  // namespace omni
