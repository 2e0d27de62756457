// Measures the display effects against their performance goals:
//   - on the real clock each animation lasts what it lasts on the VGA (the virtual clock's
//     replay), within 3%;
//   - it takes under 10% of one core, rendering for a terminal included (the terminal's own work
//     and the write to it are not);
//   - a page slide writes no more than three full redraws of the screen to the terminal; the
//     fade and the title write what redrawing the changed cells takes (reported).
// Bytes are counted as the terminal front-end renders every frame, at each colour depth.
// Run: ./dev bench (or build/omniapp_effects_bench).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "effects/page_slides.h"
#include "effects/palette.h"
#include "effects/title_sequence.h"
#include "effects/vga_registers.h"
#include "platform/bench/bench_support.h"
#include "platform/pc.h"
#include "platform/video_pages.h"
#include "screens/screen_images.h"

namespace omni {
namespace {

using bench::CpuSeconds;
using bench::Report;

constexpr unsigned kGeneralPageImage = 3;

struct Animation {
  const char* name;
  std::function<void()> prepare;  // not measured
  std::function<void()> run;
  bool is_slide;
};

// The display at rest, showing screen image `image`, as the program leaves it between effects.
void ShowAtRest(unsigned image) {
  SetTextMode3();
  HideCursor();
  SetVerticalScroll(0);
  SetLineCompare(400);
  std::ranges::copy(ScreenImageCells(image), VideoPage(0).begin());
}

// Renders every frame for a terminal and also keeps the size of the largest frame redrawn whole.
class MeasuringFrontEnd : public bench::RenderingFrontEnd {
 public:
  explicit MeasuringFrontEnd(ColourDepth depth) : RenderingFrontEnd(depth), depth_(depth) {}
  void Present(const ComposedFrame& frame) override {
    RenderingFrontEnd::Present(frame);
    ++frames;
    const std::size_t whole =
        FrameRenderer(depth_, CursorControl::kDecscusr, {80, 25}).Render(frame).size();
    largest_full_redraw = std::max(largest_full_redraw, whole);
  }
  int frames = 0;
  std::size_t largest_full_redraw = 0;

 private:
  ColourDepth depth_;
};

struct Measurement {
  double duration_ms = 0;  // emulated time
  double wall_ms = 0, cpu_ms = 0;
  std::size_t bytes = 0, largest_full_redraw = 0;
  int frames = 0;
};

Measurement Measure(const Animation& animation, Clock::Mode mode, ColourDepth depth) {
  MeasuringFrontEnd front_end(depth);
  Pc pc(mode, front_end);
  animation.prepare();
  Delay(50);  // the screen before the animation is on the terminal
  front_end.bytes = 0;
  front_end.frames = 0;
  front_end.largest_full_redraw = 0;
  const int64_t start = pc.clock().Now();
  const auto wall_start = std::chrono::steady_clock::now();
  const double cpu_start = CpuSeconds();
  animation.run();
  Measurement m;
  m.cpu_ms = (CpuSeconds() - cpu_start) * 1e3;
  m.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall_start)
          .count();
  m.duration_ms = static_cast<double>(pc.clock().Now() - start) / 1e6;
  m.bytes = front_end.bytes;
  m.largest_full_redraw = front_end.largest_full_redraw;
  m.frames = front_end.frames;
  return m;
}

bool MeasureAnimation(const Animation& animation) {
  std::printf("\n%s\n", animation.name);
  const Measurement vga = Measure(animation, Clock::Mode::kVirtual, ColourDepth::kTrueColour);
  const Measurement real = Measure(animation, Clock::Mode::kReal, ColourDepth::kTrueColour);
  const double off = (real.wall_ms - vga.duration_ms) / vga.duration_ms * 100;
  std::printf("%-44s %10.1f ms, %d frames\n", "  on the VGA (virtual clock)", vga.duration_ms,
              vga.frames);
  bool ok = Report("  real clock", real.wall_ms, "ms", std::abs(off) < 3, "VGA +-3%");
  ok &= Report("    deviation", off, "%", std::abs(off) < 3, "< 3");
  const double cpu = real.cpu_ms / real.wall_ms * 100;
  ok &= Report("  CPU", cpu, "%", cpu < 10, "< 10% of a core");
  const double redraws = static_cast<double>(vga.bytes) / vga.largest_full_redraw;
  std::printf("%-44s %10zu B, largest full redraw %zu B\n", "  bytes to the terminal, 24-bit",
              vga.bytes, vga.largest_full_redraw);
  if (animation.is_slide) {
    ok &= Report("    in full redraws", redraws, "", redraws <= 3, "<= 3");
  } else {
    std::printf("%-44s %10.3f\n", "    in full redraws", redraws);
  }
  for (auto [depth, name] : {std::pair{ColourDepth::k256, "  bytes to the terminal, 256 colours"},
                             std::pair{ColourDepth::k16, "  bytes to the terminal, 16 colours"}}) {
    std::printf("%-44s %10zu B\n", name, Measure(animation, Clock::Mode::kVirtual, depth).bytes);
  }
  return ok;
}

}  // namespace
}  // namespace omni

int main() {
  using namespace omni;
  const Animation animations[] = {
      {"SlidePageIn: the General page over the menu, page 1 of 3",
       [] { ShowAtRest(kMenuScreenImage); },
       [] { SlidePageIn(ScreenImageCells(kGeneralPageImage), true, 1, 3); }, true},
      {"SlidePageOut: the General page sinks, the menu comes back",
       [] { ShowAtRest(kGeneralPageImage); },
       [] { SlidePageOut(ScreenImageCells(kMenuScreenImage), false, 0, 1); }, true},
      {"FadeFromWhite: the menu out of the white",
       [] {
         ShowAtRest(kMenuScreenImage);
         CapturePalette();
         SetPalette(WhitePalette());
       },
       [] { FadeFromWhite(); }, false},
      {"RunTitleSequence", [] {}, [] { RunTitleSequence(); }, false},
  };
  bool ok = true;
  for (const Animation& animation : animations) ok &= MeasureAnimation(animation);
  return ok ? 0 : 1;
}
