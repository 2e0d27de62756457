#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/vga_ports.h"
#include "platform/vga_timing.h"
#include "testing/pc/headless_pc.h"

namespace omni {
namespace {

using namespace vga_timing;

struct Change {
  int64_t at;  // emulated ns at which the reader saw it
  uint8_t status;
};

// Reads input status 1 until `until`, keeping each change of bits 0 and 3 the reader sees. With
// `other_port_between`, a CRTC read comes between two status reads, so no read repeats the one
// before it and the display cannot let time jump: the reader samples every two bus cycles.
std::vector<Change> ReadStatusUntil(Pc& pc, int64_t until, bool other_port_between = false,
                                    int64_t* reads = nullptr) {
  std::vector<Change> changes;
  int last = -1;
  int64_t count = 0;
  for (; pc.clock().Now() < until; ++count) {
    if (other_port_between) pc.PortIn(vga::kCrtcData);
    const uint8_t status =
        pc.PortIn(vga::kInputStatus1) & (vga::kDisplayBlank | vga::kVerticalRetrace);
    if (status != last) changes.push_back({pc.clock().Now(), status});
    last = status;
  }
  if (reads != nullptr) *reads = count;
  return changes;
}

int64_t LineStartNs(int64_t frame, int line) {
  return NsAtDot(frame * kDotsPerFrame + line * kDotsPerLine);
}

TEST(VgaStatus, VerticalRetraceOncePerFrameOnLines412And413) {
  testing::HeadlessPc machine;
  const std::vector<Change> changes = ReadStatusUntil(machine.pc, 3 * kFrameNs);
  std::vector<int64_t> starts, ends;
  for (size_t i = 1; i < changes.size(); ++i) {
    const bool was = changes[i - 1].status & vga::kVerticalRetrace;
    const bool is = changes[i].status & vga::kVerticalRetrace;
    if (is && !was) starts.push_back(changes[i].at);
    if (was && !is) ends.push_back(changes[i].at);
  }
  ASSERT_EQ(starts.size(), 3u);
  ASSERT_EQ(ends.size(), 3u);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(starts[frame], LineStartNs(frame, 412));
    EXPECT_EQ(ends[frame], LineStartNs(frame, 414));
  }
  EXPECT_NEAR(starts[2] - starts[1], 14'268'000, 1'000);  // 70.09 frames a second
  EXPECT_NEAR(ends[0] - starts[0], 63'550, 100);          // two lines of 31.78 us
}

TEST(VgaStatus, DisplayBlankEveryLineAndThroughTheVerticalBlank) {
  testing::HeadlessPc machine;
  const std::vector<Change> changes = ReadStatusUntil(machine.pc, kFrameNs);
  int blank_starts = 0;
  for (size_t i = 1; i < changes.size(); ++i) {
    if ((changes[i].status & vga::kDisplayBlank) && !(changes[i - 1].status & vga::kDisplayBlank)) {
      ++blank_starts;
      // Blanking begins where a line's 720 displayed dots end.
      const int64_t dot = DotsAt(changes[i].at) % kDotsPerFrame;
      EXPECT_EQ(dot % kDotsPerLine, kDisplayedDots) << "at dot " << dot;
    }
  }
  EXPECT_EQ(blank_starts, 400);  // once per displayed line; lines 400-448 stay blank
  // Through lines 400-448 bit 0 is set whatever the reader does.
  for (const Change& c : changes) {
    const int64_t line = DotsAt(c.at) % kDotsPerFrame / kDotsPerLine;
    if (line >= 400) {
      EXPECT_TRUE(c.status & vga::kDisplayBlank) << "line " << line;
    }
  }
}

TEST(VgaStatus, SpinningLetsTimeJumpWithoutChangingWhatTheReaderSees) {
  constexpr int64_t kUntil = kFrameNs + kFrameNs / 3;
  std::vector<Change> spinning, sampling;
  int64_t spinning_reads, sampling_reads;
  {
    testing::HeadlessPc machine;
    spinning = ReadStatusUntil(machine.pc, kUntil, false, &spinning_reads);
  }
  {
    testing::HeadlessPc machine;
    sampling = ReadStatusUntil(machine.pc, kUntil, true, &sampling_reads);
  }
  // A change may fall between the sampler's last read and the end; the spinning reader jumps to it.
  if (spinning.size() == sampling.size() + 1) {
    EXPECT_GE(spinning.back().at, kUntil);
  }
  spinning.resize(std::min(spinning.size(), sampling.size()));
  ASSERT_EQ(spinning.size(), sampling.size());
  for (size_t i = 0; i < spinning.size(); ++i) {
    EXPECT_EQ(spinning[i].status, sampling[i].status) << i;
    EXPECT_NEAR(spinning[i].at, sampling[i].at, 2 * kPortAccessNs) << i;
  }
  EXPECT_LT(spinning_reads * 4, sampling_reads);  // the spinning reader did skip ahead
}

// Real time runs on while the process is held up (here: sleeps); a poller waiting for retraces
// afterwards still sees every one of them, in emulated frame order, none skipped.
TEST(VgaStatus, PollerHeldUpStillSeesEveryRetrace) {
  HeadlessFrontEnd front_end;
  Pc pc(Clock::Mode::kReal, front_end);
  auto wait_retrace_start = [&pc] {
    while (pc.PortIn(vga::kInputStatus1) & vga::kVerticalRetrace) {
    }
    while (!(pc.PortIn(vga::kInputStatus1) & vga::kVerticalRetrace)) {
    }
  };
  // Start from a clock that keeps up with real time (a busy machine may hold the test up anywhere).
  do {
    wait_retrace_start();
  } while (pc.clock().RealNow() - pc.clock().Now() > kFrameNs);
  const int64_t first = pc.clock().Now();
  std::this_thread::sleep_for(std::chrono::nanoseconds(kFrameNs + kFrameNs / 2));
  if (pc.clock().RealNow() - pc.clock().Now() > Clock::kLongestLagNs - kFrameNs) {
    GTEST_SKIP() << "the machine held the test up for longer than a poller may lag";
  }
  for (int i = 0; i < 2; ++i) wait_retrace_start();
  EXPECT_NEAR(pc.clock().Now() - first, 2 * kFrameNs, 2) << "a retrace was skipped";
  EXPECT_LE(pc.clock().Now() - pc.clock().RealNow(), kFrameNs);

  // Stopped for longer than the clock may lag: time jumps, and the frames in between are gone.
  std::this_thread::sleep_for(std::chrono::nanoseconds(Clock::kLongestLagNs + 20 * kFrameNs));
  wait_retrace_start();
  EXPECT_GE(pc.clock().Now(), pc.clock().RealNow() - Clock::kLongestLagNs - 5 * kFrameNs);
}

}  // namespace
}  // namespace omni
