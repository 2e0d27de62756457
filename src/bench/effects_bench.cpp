// Measures the display effects on the real clock against what they take on a VGA, worked out
// from the display's timing (70.087 frames a second) and the effects' own steps:
//   - each animation moves in as many frames as on the VGA, one step a frame, and lasts as long
//     (its set-up frames and the wait for the first retrace said separately);
//   - it takes under 10% of one core at each colour depth, rendering for a terminal included
//     (the terminal's own work and the write to it are not), and the fade takes no more at 256
//     or 16 colours than at 24-bit;
//   - a page slide writes no more than three full redraws of the screen to the terminal; the fade
//     and the title write what redrawing the changed cells takes (reported at each depth).
// Run: ./dev bench (or build/omniapp_effects_bench).

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "bench/bench_support.h"
#include "effects/page_slides.h"
#include "effects/palette.h"
#include "effects/title_sequence.h"
#include "effects/vga_registers.h"
#include "platform/dos_prompt.h"
#include "platform/pc.h"
#include "platform/vga_timing.h"
#include "platform/video_pages.h"
#include "screens/screen_images.h"

namespace omni {
namespace {

using bench::CpuSeconds;
using bench::Report;

constexpr unsigned kGeneralPageImage = 3;
constexpr double kFrameMs = vga_timing::kFrameNs / 1e6;
constexpr uint16_t kPage1Start = 2000;  // cell address of video page 1
constexpr uint16_t kSplitBelowPicture = 400;
constexpr uint8_t kVirtualRowOffset = 80;  // the CRTC offset of 160-cell rows

// Frames that a delay of `ms` followed by a retrace wait takes, from the start of a retrace.
constexpr int FramesOfDelay(double ms) {
  const double frames = ms / kFrameMs;
  const int whole = static_cast<int>(frames);
  return whole < frames ? whole + 1 : whole;
}

// What the display shows in one frame, as far as the animations change it.
struct Shown {
  FrameRecord record;
  std::array<std::array<uint8_t, 3>, 64> dac;
};

// What an animation takes on a VGA. Every animation first waits for a retrace from wherever the
// beam is (up to one frame), then sets up for whole frames, then moves; the moves are the frames
// `moving` picks out, one a frame.
struct VgaFigure {
  int setup_frames;   // whole frames of setting up after the first retrace
  int moving_frames;  // frames shown with the picture moved
  int move_periods;   // frame periods from the first moving frame to the last
  int total_frames;   // whole frames from the first retrace to the end
  double delay_ms;    // delays that do not end at a retrace
  const char* how;    // where the figures come from
  std::function<bool(const Shown& before, const Shown& now)> moving;
};

struct Animation {
  const char* name;
  // Both work on the screen and palettes of a run on the PC being measured.
  std::function<void(TextScreen&, Palettes&)> prepare;  // not measured
  std::function<void(TextScreen&, Palettes&)> run;
  VgaFigure vga;
  bool is_slide;
  bool cpu_below_true_colour;  // judged: no more CPU at fewer colours than at 24-bit
};

// The display at rest, showing screen image `image`, as the program leaves it between effects.
void ShowAtRest(Pc& pc, unsigned image) {
  pc.SetTextMode3();
  pc.HideCursor();
  SetVerticalScroll(pc, 0);
  SetLineCompare(pc, kSplitBelowPicture);
  std::ranges::copy(ScreenImageCells(image), pc.VideoPage(0).begin());
}

// Renders every frame for a terminal, keeps the size of the largest frame redrawn whole (when
// asked: it costs more than the rendering measured), and notes the real time of every frame in
// which the animation moves.
class MeasuringFrontEnd : public bench::RenderingFrontEnd {
 public:
  MeasuringFrontEnd(ColourDepth depth, const VgaFigure& vga, bool full_redraws)
      : RenderingFrontEnd(depth), depth_(depth), vga_(vga), full_redraws_(full_redraws) {}
  void Watch(Pc& pc) {
    pc_ = &pc;
    pc.RecordFrames(true);
  }
  void Start() {
    bytes = 0;
    largest_full_redraw = 0;
    moves.clear();
    measuring = true;
  }

  void Present(const ComposedFrame& frame) override {
    RenderingFrontEnd::Present(frame);
    if (full_redraws_) {
      const std::size_t whole =
          FrameRenderer(depth_, CursorControl::kDecscusr, {80, 25}).Render(frame).size();
      largest_full_redraw = std::max(largest_full_redraw, whole);
    }
    Shown now{pc_->frame_records().back(), {}};
    for (int i = 0; i < 64; ++i) now.dac[i] = pc_->display().dac(i);
    if (measuring && last_ && vga_.moving(*last_, now)) moves.push_back(pc_->clock().RealNow());
    last_ = now;
  }

  std::size_t largest_full_redraw = 0;
  std::vector<int64_t> moves;  // real ns of each moving frame
  bool measuring = false;

 private:
  ColourDepth depth_;
  const VgaFigure& vga_;
  bool full_redraws_;
  Pc* pc_ = nullptr;
  std::optional<Shown> last_;
};

struct Measurement {
  double duration_ms = 0;  // emulated time on the virtual clock, real time on the real one
  double cpu_ms = 0;
  double setup_frames = 0;  // from the start to the first moving frame
  int moving_frames = 0;
  double move_periods = 0;
  std::size_t bytes = 0, largest_full_redraw = 0;
};

Measurement Measure(const Animation& animation, Clock::Mode mode, ColourDepth depth,
                    bool full_redraws = false) {
  MeasuringFrontEnd front_end(depth, animation.vga, full_redraws);
  Pc pc(mode, front_end);
  TextScreen screen(pc);
  Palettes palettes;
  front_end.Watch(pc);
  animation.prepare(screen, palettes);
  pc.Delay(50);  // the screen before the animation is on the terminal
  front_end.Start();
  const int64_t start = pc.clock().RealNow();
  const double cpu_start = CpuSeconds();
  animation.run(screen, palettes);
  Measurement m;
  m.cpu_ms = (CpuSeconds() - cpu_start) * 1e3;
  m.duration_ms = static_cast<double>(pc.clock().RealNow() - start) / 1e6;
  m.bytes = front_end.bytes;
  m.largest_full_redraw = front_end.largest_full_redraw;
  const std::vector<int64_t>& moves = front_end.moves;
  m.moving_frames = static_cast<int>(moves.size());
  if (!moves.empty()) {
    m.setup_frames = static_cast<double>(moves.front() - start) / vga_timing::kFrameNs;
    m.move_periods = static_cast<double>(moves.back() - moves.front()) / vga_timing::kFrameNs;
  }
  return m;
}

constexpr std::array<std::pair<ColourDepth, const char*>, 3> kDepths = {
    {{ColourDepth::kTrueColour, "24-bit"},
     {ColourDepth::k256, "256 colours"},
     {ColourDepth::k16, "16 colours"}}};

bool MeasureAnimation(const Animation& animation) {
  const VgaFigure& vga = animation.vga;
  // The first retrace comes after up to one frame.
  const double shortest = vga.total_frames * kFrameMs + vga.delay_ms;
  const double longest = shortest + kFrameMs;
  // On the real clock a frame is shown when emulated time reaches it, which may run ahead of
  // real time by a short sleep and lag it by the clock's slack: so much either way.
  constexpr double kEarlyMs = Clock::kShortestSleepNs / 1e6;
  constexpr double kLateMs = Clock::kLagSlackNs / 1e6;
  std::printf("\n%s\n  on a VGA: %s\n", animation.name, vga.how);
  std::printf("  %d set-up frames + up to 1 waiting for the first retrace; %d moving frames\n",
              vga.setup_frames, vga.moving_frames);
  char duration_goal[64];
  std::snprintf(duration_goal, sizeof duration_goal, "%.1f-%.1f -%.0f+%.0f", shortest, longest,
                kEarlyMs, kLateMs);
  const double periods_slack = (kEarlyMs + kLateMs) / kFrameMs;
  char periods_goal[32];
  std::snprintf(periods_goal, sizeof periods_goal, "%d +-%.2f", vga.move_periods, periods_slack);
  char frames_goal[16];
  std::snprintf(frames_goal, sizeof frames_goal, "%d", vga.moving_frames);

  // Judges a run on the real clock, reporting when asked.
  auto judge_real = [&](const Measurement& real, bool report) {
    auto check = [report](const char* what, double value, const char* unit, bool ok,
                          const char* goal) {
      return report ? Report(what, value, unit, ok, goal) : ok;
    };
    bool ok = check("  moving frames (real clock)", real.moving_frames, "",
                    real.moving_frames == vga.moving_frames, frames_goal);
    ok &= check("  frame periods, first move to last", real.move_periods, "",
                std::abs(real.move_periods - vga.move_periods) <= periods_slack, periods_goal);
    if (report) {
      std::printf("%-44s %10.3f frames\n", "  set-up, start to the first move", real.setup_frames);
    }
    ok &= check("  duration (real clock)", real.duration_ms, "ms",
                real.duration_ms >= shortest - kEarlyMs && real.duration_ms <= longest + kLateMs,
                duration_goal);
    const double cpu = real.cpu_ms / real.duration_ms * 100;
    ok &= check("  CPU (real clock)", cpu, "%", cpu < 10, "< 10% of a core");
    return ok;
  };

  bool ok = true;
  double true_colour_work = 0;
  for (const auto& [depth, depth_name] : kDepths) {
    // The process held up by a busy machine (tens of ms) shows as a late run: up to three runs,
    // the first that holds is reported.
    Measurement real;
    int runs = 0;
    do {
      real = Measure(animation, Clock::Mode::kReal, depth);
    } while (++runs < 3 && !judge_real(real, false));
    // The work the depth changes, without the waiting: replays on the virtual clock, the best of
    // a few (a shared machine slows single runs down).
    Measurement replay = Measure(animation, Clock::Mode::kVirtual, depth, true);
    replay.cpu_ms = Measure(animation, Clock::Mode::kVirtual, depth).cpu_ms;
    for (int i = 0; i < 4; ++i) {
      replay.cpu_ms =
          std::min(replay.cpu_ms, Measure(animation, Clock::Mode::kVirtual, depth).cpu_ms);
    }
    std::printf(" %s (real clock: run %d of at most 3)\n", depth_name, runs);
    ok &= judge_real(real, true);
    std::printf("%-44s %10.3f ms\n", "  CPU of a replay (no waiting)", replay.cpu_ms);
    if (depth == ColourDepth::kTrueColour) {
      true_colour_work = replay.cpu_ms;
    } else if (animation.cpu_below_true_colour) {
      const double ratio = replay.cpu_ms / true_colour_work;
      ok &= Report("    against 24-bit", ratio, "x", ratio <= 1, "<= 1");
    }
    const double redraws = static_cast<double>(replay.bytes) / replay.largest_full_redraw;
    std::printf("%-44s %10zu B, largest full redraw %zu B\n", "  bytes to the terminal",
                replay.bytes, replay.largest_full_redraw);
    if (animation.is_slide) {
      ok &= Report("    in full redraws", redraws, "", redraws <= 3, "<= 3");
    } else {
      std::printf("%-44s %10.3f\n", "    in full redraws", redraws);
    }
  }
  return ok;
}

bool SplitMoved(const Shown& before, const Shown& now) {
  return now.record.start_address == kPage1Start &&
         now.record.line_compare != before.record.line_compare;
}

}  // namespace
}  // namespace omni

int main() {
  using namespace omni;
  // The title's window moves in every pass but the 37th (step 0), and once more to x = 1; not in
  // setting up, when it first comes to x = 720 from the mode set's start address 0.
  auto window_moved = [](const Shown& before, const Shown& now) {
    const FrameRecord &a = before.record, &b = now.record;
    return b.offset == kVirtualRowOffset && a.offset == kVirtualRowOffset &&
           (a.start_address != 0 || a.pel_panning != 8) &&
           (a.start_address != b.start_address || a.pel_panning != b.pel_panning);
  };
  const Animation animations[] = {
      {"SlidePageIn: the General page over the menu, page 1 of 3",
       [](TextScreen& screen, Palettes&) { ShowAtRest(screen.pc(), kMenuScreenImage); },
       [](TextScreen& screen, Palettes&) {
         SlidePageIn(screen, ScreenImageCells(kGeneralPageImage), true, 1, 3);
       },
       {1, 25, 24, 26, 0,
        "SetVerticalScroll(400) takes a frame, then 25 steps of a retrace and 10 ms", SplitMoved},
       true,
       false},
      {"SlidePageOut: the General page sinks, the menu comes back",
       [](TextScreen& screen, Palettes&) { ShowAtRest(screen.pc(), kGeneralPageImage); },
       [](TextScreen& screen, Palettes&) {
         SlidePageOut(screen, ScreenImageCells(kMenuScreenImage), false, 0, 1);
       },
       {0, 22, 21, 22, 0, "22 steps of a retrace and 10 ms", SplitMoved},
       true,
       false},
      {"SlidePageIn: the closing screen over the menu",
       [](TextScreen& screen, Palettes&) { ShowAtRest(screen.pc(), kMenuScreenImage); },
       [](TextScreen& screen, Palettes&) {
         SlidePageIn(screen, ScreenImageCells(kClosingImage), false, 0, 1);
       },
       {1, 25, 24, 26, 0,
        "SetVerticalScroll(400) takes a frame, then 25 steps of a retrace and 10 ms", SplitMoved},
       true,
       false},
      {"SlidePageOut: the closing screen sinks, the DOS prompt comes back",
       [](TextScreen& screen, Palettes&) {
         PowerOnToDosPrompt(screen.pc());
         std::ranges::copy(screen.pc().VideoPage(0), screen.SavedUserScreen().begin());
         ShowAtRest(screen.pc(), kClosingImage);
       },
       [](TextScreen& screen, Palettes&) {
         SlidePageOut(screen, screen.SavedUserScreen(), false, 0, 1);
       },
       {0, 22, 21, 22, 0, "22 steps of a retrace and 10 ms", SplitMoved},
       true,
       false},
      {"FadeFromWhite: the menu out of the white",
       [](TextScreen& screen, Palettes& palettes) {
         ShowAtRest(screen.pc(), kMenuScreenImage);
         CapturePalette(screen.pc(), palettes);
         SetPalette(screen.pc(), palettes.white);
       },
       [](TextScreen& screen, Palettes& palettes) { FadeFromWhite(screen.pc(), palettes); },
       {0, 62, 61, 62, 0,
        "63 passes of one retrace; the first is shown by the frame the fade starts in",
        [](const Shown& before, const Shown& now) { return before.dac != now.dac; }},
       false,
       true},
      {"RunTitleSequence",
       [](TextScreen&, Palettes&) {},
       [](TextScreen& screen, Palettes& palettes) { RunTitleSequence(screen, palettes); },
       {1, 89, 1 + 88 * FramesOfDelay(20),
        1 + FramesOfDelay(1000 + 20) + 88 * FramesOfDelay(20) + 1, 300 + 500,
        "a frame to x = 720, 1000 ms, 89 passes of 20 ms and a retrace, x = 1, 300 + 500 ms",
        window_moved},
       false,
       false},
  };
  bool ok = true;
  for (const Animation& animation : animations) ok &= MeasureAnimation(animation);
  return ok ? 0 : 1;
}
