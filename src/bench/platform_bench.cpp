// Measures the emulated PC against its performance goals, with the real clock:
//   - the status bits keep the 70.09 Hz rhythm (mean frame period over 10 s within 0.5% of
//     14.27 ms);
//   - a loop spinning on the vertical retrace for 10 s uses under 5% of one core;
//   - composing and diffing one frame costs well under 1 ms;
//   - peak memory stays under 10 MB.
// Run: ./dev bench (or build/omniapp_platform_bench [seconds]).

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "frontends/terminal/frame_renderer.h"
#include "platform/pc.h"
#include "platform/vga_ports.h"
#include "platform/vga_timing.h"

namespace omni {
namespace {

using Seconds = std::chrono::duration<double>;
using SteadyClock = std::chrono::steady_clock;

using bench::CpuSeconds;
using bench::RenderingFrontEnd;
using bench::Report;

// Waits for the start of each vertical retrace, as the program's effects do, for `seconds`.
bool MeasureRetraceRhythm(double seconds) {
  RenderingFrontEnd front_end;
  Pc pc(Clock::Mode::kReal, front_end);
  pc.SetTextMode3();
  auto wait_retrace_start = [&pc] {
    while (pc.PortIn(vga::kInputStatus1) & vga::kVerticalRetrace) {
    }
    while (!(pc.PortIn(vga::kInputStatus1) & vga::kVerticalRetrace)) {
    }
  };
  wait_retrace_start();
  // The period is the slope of a least-squares line through the real times of the retraces, so
  // the process being held up now and then (on a busy machine) does not sway it.
  const double cpu_start = CpuSeconds();
  const auto start = SteadyClock::now();
  double n = 0, sum_x = 0, sum_y = 0, sum_xx = 0, sum_xy = 0;
  double elapsed = 0;
  for (int64_t frame = 1; elapsed < seconds; ++frame) {
    wait_retrace_start();
    elapsed = Seconds(SteadyClock::now() - start).count();
    const auto x = static_cast<double>(frame);
    n += 1, sum_x += x, sum_y += elapsed, sum_xx += x * x, sum_xy += x * elapsed;
  }
  const double cpu = CpuSeconds() - cpu_start;
  const double period_ms = (n * sum_xy - sum_x * sum_y) / (n * sum_xx - sum_x * sum_x) * 1e3;
  const double expected_ms = vga_timing::kFrameNs / 1e6;
  const double deviation = std::abs(period_ms - expected_ms) / expected_ms * 100;
  std::printf("%.0f frames in %.2f s of retrace waits; %zu bytes rendered\n", n, elapsed,
              front_end.bytes);
  bool ok = Report("mean frame period", period_ms, "ms", deviation < 0.5, "14.27 +-0.5%");
  ok &= Report("  deviation from 14.268 ms", deviation, "%", deviation < 0.5, "< 0.5");
  ok &= Report("CPU while spinning on the retrace", cpu / elapsed * 100, "%", cpu / elapsed < 0.05,
               "< 5% of a core");
  return ok;
}

// Composes and renders frames: unchanged ones, and ones where every cell changes (glyph and
// colours), the worst case.
bool MeasureComposeAndDiff() {
  RenderingFrontEnd unused;
  Pc pc(Clock::Mode::kVirtual, unused);
  pc.SetTextMode3();
  FrameRenderer renderer(ColourDepth::kTrueColour, CursorControl::kDecscusr, {80, 25});
  auto memory = pc.TextVideoMemory();
  constexpr int kFrames = 5'000;
  bool ok = true;
  for (bool every_cell_changes : {false, true}) {
    size_t bytes = 0;
    const double cpu_start = CpuSeconds();
    for (int i = 0; i < kFrames; ++i) {
      if (every_cell_changes) {
        for (int cell = 0; cell < 2000; ++cell) {
          memory[cell * 2] = static_cast<uint8_t>('A' + (i + cell) % 26);
          memory[cell * 2 + 1] = static_cast<uint8_t>((i + cell) % 128);
        }
      }
      bytes += renderer.Render(pc.display().Compose()).size();
    }
    const double us = (CpuSeconds() - cpu_start) / kFrames * 1e6;  // CPU time: load-proof
    ok &= Report(every_cell_changes ? "compose + diff, every cell changed"
                                    : "compose + diff, unchanged frame",
                 us, "us", us < 1000, "well under 1 ms");
    std::printf("%-44s %10zu B\n", "  bytes written per frame", bytes / kFrames);
  }
  return ok;
}

}  // namespace
}  // namespace omni

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  bool ok = omni::MeasureComposeAndDiff();
  ok &= omni::MeasureRetraceRhythm(seconds);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;
  ok &= omni::Report("peak memory (resident)", peak_mb, "MB", peak_mb < 10, "< 10 MB");
  return ok ? 0 : 1;
}
