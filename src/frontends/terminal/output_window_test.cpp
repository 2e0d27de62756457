#include "frontends/terminal/output_window.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

constexpr int64_t kMs = 1'000'000;

// A frame of `bytes` written at `at_ms`, with its query.
void Frame(OutputWindow& window, int64_t bytes, int64_t at_ms) {
  window.Wrote(bytes);
  window.Queried(at_ms * kMs);
}

TEST(OutputWindow, HoldsNothingBackUntilTheTerminalHasAnswered) {
  OutputWindow window;
  window.Queried(0);
  for (int i = 0; i < 10; ++i) window.Wrote(100'000);
  EXPECT_FALSE(window.Acknowledging());
  EXPECT_FALSE(window.HoldsBack());
  window.Answered(1 * kMs);
  EXPECT_TRUE(window.Acknowledging());
  EXPECT_TRUE(window.HoldsBack());  // all of it written after the answered query
  Frame(window, 0, 2);
  window.Answered(3 * kMs);
  EXPECT_EQ(window.InFlight(), 0);
  EXPECT_FALSE(window.HoldsBack());
}

TEST(OutputWindow, AnswersReleaseTheBytesBeforeTheirQueries) {
  OutputWindow window;
  window.Queried(0);
  window.Answered(0);
  const int64_t frame = OutputWindow::kSmallestWindow / 2;
  Frame(window, frame, 1);
  EXPECT_FALSE(window.HoldsBack());
  Frame(window, frame, 2);
  EXPECT_TRUE(window.HoldsBack());
  window.Answered(3 * kMs);  // the first frame's
  EXPECT_EQ(window.InFlight(), frame);
  EXPECT_FALSE(window.HoldsBack());
  window.Answered(4 * kMs);
  EXPECT_EQ(window.InFlight(), 0);
  window.Answered(5 * kMs);  // no query of ours waits for it
  EXPECT_EQ(window.InFlight(), 0);
}

TEST(OutputWindow, GrowsOnAFastLinkAndShrinksWhereBytesQueue) {
  OutputWindow window;
  window.Queried(0);
  window.Answered(1 * kMs);  // the quickest answer: 1 ms
  // Prompt answers to frames that fill the window: it doubles up to the largest.
  int64_t now = 1;
  while (window.window() < OutputWindow::kLargestWindow) {
    const int64_t before = window.window();
    Frame(window, before, now);
    window.Answered((now + 2) * kMs);
    ASSERT_EQ(window.window(), 2 * before);
    now += 14;
  }
  // Answers that come late, the bytes having queued on the way: it halves down to the smallest.
  while (window.window() > OutputWindow::kSmallestWindow) {
    const int64_t before = window.window();
    Frame(window, before, now);
    now += 200;
    window.Answered(now * kMs);
    ASSERT_EQ(window.window(), before / 2);
  }
  // A prompt answer to a small frame leaves it as it is.
  Frame(window, 10, now);
  window.Answered((now + 1) * kMs);
  EXPECT_EQ(window.window(), OutputWindow::kSmallestWindow);
}

TEST(OutputWindow, ALostAnswerReleasesItsBytesLaterAndSilenceEndsTheHolding) {
  OutputWindow window;
  window.Queried(0);
  window.Answered(1 * kMs);
  Frame(window, 100'000, 10);
  EXPECT_TRUE(window.HoldsBack());
  window.CheckForLostAnswers(10 * kMs + OutputWindow::kLongestWaitNs);
  EXPECT_TRUE(window.HoldsBack());
  const int64_t lost_at = 11 * kMs + OutputWindow::kLongestWaitNs;
  window.CheckForLostAnswers(lost_at);
  EXPECT_TRUE(window.Acknowledging());
  EXPECT_FALSE(window.HoldsBack());
  // No answer since: the terminal has stopped answering, and nothing is held back any more.
  Frame(window, 100'000, lost_at / kMs);
  EXPECT_TRUE(window.HoldsBack());
  window.CheckForLostAnswers(lost_at + OutputWindow::kLongestWaitNs + kMs);
  EXPECT_FALSE(window.Acknowledging());
  EXPECT_FALSE(window.HoldsBack());
  window.Wrote(100'000);
  EXPECT_FALSE(window.HoldsBack());
}

}  // namespace
}  // namespace omni
