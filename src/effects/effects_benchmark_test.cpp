// Benchmark of the effects on the real clock, run on request only:
//   build/effects_tests --gtest_also_run_disabled_tests --gtest_filter='*EffectsBenchmark*'
// Each animation runs once on the virtual clock, which gives the VGA's own duration, and once on
// the real clock; it reports both, the deviation, and the CPU time the real run took.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "effects/page_slides.h"
#include "effects/palette.h"
#include "effects/title_sequence.h"
#include "effects/vga_registers.h"
#include "platform/headless_front_end.h"
#include "platform/pc.h"
#include "shell/program_state.h"

namespace omni {
namespace {

// Measure builds a fresh front end and PC for each run, so prepare has to set up everything the
// animation relies on each time.
struct Animation {
  const char* name;
  std::function<void()> prepare;  // untimed
  std::function<void()> run;
};

// i / 160 is the row, because a row is 80 cells of two bytes. Row r shows 'A' + r in bright white
// (0x0F) on a background that cycles through 1-7: row 0 gets attribute 0x1F, row 6 gets 0x7F, and
// row 7 gets 0x1F again.
ScreenBuffer Pattern() {
  ScreenBuffer screen;
  for (std::size_t i = 0; i < screen.size(); i += 2) {
    screen[i] = static_cast<uint8_t>('A' + i / 160);
    screen[i + 1] = static_cast<uint8_t>(0x10 + i / 160 % 7 * 0x10 + 0x0F);
  }
  return screen;
}

// Text mode 3 shown from the top with the split at 400, below the picture, so the split never cuts
// the screen.
void AtRest() {
  SetTextMode3();
  HideCursor();
  SetVerticalScroll(0);
  SetLineCompare(400);
}

// The palette is captured before it turns white, so FadeFromWhite has the palette to fade back
// down to.
void UnderWhite() {
  AtRest();
  CapturePalette();
  SetPalette(WhitePalette());
}

// User plus system CPU time of the whole process, in seconds. The microseconds are divided by 1e6.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Measurement {
  double emulated_ms, wall_ms, cpu_ms;
};

// prepare runs before the three start readings, so its work is not counted. The emulated clock's
// nanoseconds are divided by 1e6 to give milliseconds.
Measurement Measure(Clock::Mode mode, const Animation& animation) {
  HeadlessFrontEnd front_end;
  Pc pc(mode, front_end);
  animation.prepare();
  const int64_t emulated_start = pc.clock().Now();
  const auto wall_start = std::chrono::steady_clock::now();
  const double cpu_start = CpuSeconds();
  animation.run();
  const double cpu = CpuSeconds() - cpu_start;
  const std::chrono::duration<double, std::milli> wall =
      std::chrono::steady_clock::now() - wall_start;
  return {(pc.clock().Now() - emulated_start) / 1e6, wall.count(), cpu * 1e3};
}

TEST(EffectsBenchmark, DISABLED_RealClockAgainstTheVga) {
  // Static storage lets the capture-less lambdas below use the pattern.
  static const ScreenBuffer kPattern = Pattern();
  const Animation animations[] = {
      {"SlidePageIn", AtRest, [] { SlidePageIn(kPattern, true, 1, 3); }},
      {"SlidePageOut", AtRest, [] { SlidePageOut(kPattern, true, 2, 3); }},
      {"FadeFromWhite", UnderWhite, [] { FadeFromWhite(); }},
      {"RunTitleSequence", [] {}, [] { RunTitleSequence(); }},
  };
  std::printf("%-18s %10s %10s %9s %8s\n", "animation", "VGA ms", "real ms", "off %", "CPU %");
  for (const Animation& animation : animations) {
    const Measurement vga = Measure(Clock::Mode::kVirtual, animation);
    const Measurement real = Measure(Clock::Mode::kReal, animation);
    // The signed deviation of the real run from the VGA's duration. For example, 500 ms emulated
    // and 510 ms real give +2%, which passes the 3% bound.
    const double off = 100 * (real.wall_ms - vga.emulated_ms) / vga.emulated_ms;
    std::printf("%-18s %10.1f %10.1f %+9.2f %8.1f\n", animation.name, vga.emulated_ms, real.wall_ms,
                off, 100 * real.cpu_ms / real.wall_ms);
    EXPECT_LT(std::abs(off), 3.0) << animation.name;
  }
}

}  // namespace
}  // namespace omni
