// Measures the form against its performance goals:
//   - a typed character appears on the terminal within one frame (14.27 ms) of the key arriving;
//   - PgDn and PgUp start their slide on the terminal within two frames and 1 ms of the key, and
//     the vertical blank's 1.6 ms besides: a slide shows nothing before its first split line,
//     and PgUp's slide sets up over two retraces before it (as on the VGA): SetVerticalScroll
//     waits for the active display (the rest of the vertical blank, when the key comes in it),
//     then for the retrace, and then once more for a whole frame; the frame that shows the first
//     step starts 1.2 ms after that retrace. PgDn's slide takes one frame less.
// The built omniapp runs on a pseudo-terminal of the benchmark's own, 80x25, 24-bit colour. Once
// the General page is up (Artist, Ansi Artist ticked), single letters are written to the terminal
// at random moments (so every phase of the frame is sampled), each timed until the program's
// output carries it; then PgDn and PgUp, timed until the first output of their slide. Also
// reported: the form's own work for one key, on the virtual clock.
// Run: ./dev bench (or build/omniapp_form_bench).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "bench/pty_program.h"
#include "form/form_pages.h"
#include "platform/pc.h"
#include "platform/vga_timing.h"
#include "record/application_record.h"
#include "testing/pc/headless_front_end.h"
#include "testing/pc/scratch_directory.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using bench::PtyProgram;
using bench::Report;

struct Figures {
  double mean, p95, max;
};

Figures Summarise(std::vector<double> ms) {
  std::ranges::sort(ms);
  double sum = 0;
  for (const double m : ms) sum += m;
  return {sum / static_cast<double>(ms.size()), ms[ms.size() * 95 / 100], ms.back()};
}

double Milliseconds(SteadyClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

constexpr double kFrameMs = vga_timing::kFrameNs / 1e6;
constexpr double kVerticalBlankMs =
    vga_timing::NsAtDot((vga_timing::kLinesPerFrame - vga_timing::kDisplayedLines) *
                        vga_timing::kDotsPerLine) /
    1e6;

// Reports the mean and the maximum, and judges the 95th percentile against `goal_ms`.
bool ReportLatency(const char* what, const std::vector<double>& ms, double goal_ms,
                   const char* goal) {
  if (ms.empty()) {
    std::printf("%-44s no key answered\n", what);
    return false;
  }
  const Figures figures = Summarise(ms);
  std::printf("%-44s mean %.2f ms, max %.2f ms (%zu keys)\n", what, figures.mean, figures.max,
              ms.size());
  return Report("  95th percentile", figures.p95, "ms", figures.p95 <= goal_ms, goal);
}

// From the start to the General page: the menu, Artist's check-list, Ansi Artist ticked.
bool OpenGeneralPage(PtyProgram& program) {
  const struct {
    std::string_view keys, shows;
  } kSteps[] = {{"", "Chooses"}, {"\r", "Ansi Artist"}, {" \r", "page 1 of 3"}};
  for (const auto& step : kSteps) {
    if (!program.Write(step.keys) || !program.ReadUntil(step.shows, 30s)) {
      std::printf("the program did not show \"%s\"\n", std::string(step.shows).c_str());
      return false;
    }
    program.Drain(1500ms);  // the fade or the slide ends
  }
  return true;
}

bool MeasureLatency() {
  const testing::ScratchDirectory scratch;
  bool ok = false;
  {
    PtyProgram program(OMNIAPP_BINARY, scratch.path());
    if (OpenGeneralPage(program)) {
      std::mt19937 random(7);
      std::vector<double> typed;
      constexpr std::string_view kLetters = "vwxyz";  // letters no control sequence ends with
      for (int i = 0; i < 200; ++i) {
        if (i % 40 == 39) {  // the handle field takes 50: clear it with Ctrl+Y
          program.Write("\x19");
          program.Drain(100ms);
          continue;
        }
        const std::string_view letter = kLetters.substr(i % kLetters.size(), 1);
        const auto sent = SteadyClock::now();
        program.Write(letter);
        const auto shown = program.ReadUntil(letter, 1s);
        if (!shown) break;
        typed.push_back(Milliseconds(*shown - sent));
        program.Drain(std::chrono::milliseconds(20 + random() % 40));
      }
      std::vector<double> paging;
      for (int i = 0; i < 20; ++i) {
        const auto sent = SteadyClock::now();
        program.Write(i % 2 == 0 ? "\x1b[6~" : "\x1b[5~");  // PgDn, then PgUp
        const auto moved = program.ReadUntil("\x1b", 1s);
        if (!moved) break;
        paging.push_back(Milliseconds(*moved - sent));
        program.Drain(std::chrono::milliseconds(900 + random() % 40));
      }
      ok = typed.size() == 195 && paging.size() == 20;
      if (!ok) std::printf("keys went unanswered\n");
      ok = ReportLatency("key typed -> character on the terminal", typed, kFrameMs, "<= 1 frame") &&
           ok;
      ok = ReportLatency("PgDn/PgUp -> first frame of the slide", paging,
                         2 * kFrameMs + 1 + kVerticalBlankMs, "<= 2 frames + 2.6 ms") &&
           ok;
    }
  }
  return ok;
}

// The form's own work for one key on the virtual clock: reading it, editing, redrawing every
// item and placing the cursor. The Essay page is the heaviest: it re-flows and redraws fifteen
// lines.
void MeasureWorkPerKey() {
  const struct {
    const char* name;
    uint8_t page;
    std::string_view keys;  // typed over and over; "\x19" is Ctrl+Y
  } kPages[] = {{"form work a key, General page", kGeneralPage, "wwwwww wwww\x19"},
                {"form work a key, Essay page (wrapping)", kEssayPage, "wwwwww "}};
  constexpr int kKeys = 840;  // the essay takes 1,170 characters
  for (const auto& page : kPages) {
    HeadlessFrontEnd front_end;
    Pc pc(Clock::Mode::kVirtual, front_end);
    Toolkit toolkit(pc);
    ApplicationRecord record;
    FormPages pages(toolkit, record);
    pc.SetTextMode3();
    pages.BuildPage(page.page);
    for (int key = 0; key < kKeys; ++key) {
      front_end.Type(CharacterKey(static_cast<uint8_t>(page.keys[key % page.keys.size()])));
    }
    front_end.Type(CharacterKey(ascii::kEscape));
    ControlKeys control_keys = CreateControlKeys();
    Form form = CreateForm(toolkit);
    form.AddToForm(control_keys);
    for (FormItem* item : pages.PageItems()) form.AddToForm(*item);
    const auto start = SteadyClock::now();
    form.RunForm();
    const double us = std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
    std::printf("%-44s %10.3f us\n", page.name, us / (kKeys + 1));
  }
}

}  // namespace
}  // namespace omni

int main() {
  omni::MeasureWorkPerKey();
  return omni::MeasureLatency() ? 0 : 1;
}
