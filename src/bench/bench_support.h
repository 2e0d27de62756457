#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <cstdio>

#include "frontends/terminal/frame_renderer.h"
#include "platform/front_end.h"

// What the benchmarks share: CPU time, a line of report against a goal, and a terminal
// front-end without the terminal.
namespace omni::bench {

inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

inline bool Report(const char* what, double value, const char* unit, bool ok, const char* goal) {
  std::printf("%-44s %10.3f %-3s  goal %-16s %s\n", what, value, unit, goal, ok ? "ok" : "MISSED");
  return ok;
}

// Every frame is rendered as for a real terminal, and the bytes are counted instead of written.
class RenderingFrontEnd : public CellFrontEnd {
 public:
  explicit RenderingFrontEnd(ColourDepth depth = ColourDepth::kTrueColour)
      : renderer_(depth, CursorControl::kDecscusr, {80, 25}) {}

  void Present(const ComposedFrame& frame) override { bytes += renderer_.Render(frame).size(); }
  void DeliverKeys(Keyboard&, Clock&) override {}
  void AwaitKeys(Keyboard&, Clock& clock) override { clock.CatchUpWithRealTime(); }

  std::size_t bytes = 0;

 private:
  FrameRenderer renderer_;
};

}  // namespace omni::bench
