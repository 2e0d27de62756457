// The window front-end against its goals: omniapp --window at scale 1 on an X server of its own
// (Xvfb), its pictures read back from the server and recognised against the renderer's pictures
// of the same keys on a virtual clock. Measures the durations of the title with the fade and of
// a page slide against the VGA's, the CPU the program takes animating and waiting for a key, its
// wake-ups while waiting, and its peak memory. The X server's own work is not counted, as a
// terminal's is not in the terminal's figures.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "bench/bench_support.h"
#include "frontends/pictures/vga_font_file.h"
#include "platform/vga_timing.h"
#include "testing/pc/key_notation.h"
#include "testing/pc/scratch_directory.h"
#include "testing/program/picture_pc.h"
#include "testing/program/x_session.h"

namespace {

using namespace std::chrono_literals;
using omni::bench::Report;
using omni::testing::ExpectedPictures;
using SteadyClock = std::chrono::steady_clock;

// CPU seconds a process has taken, from the scheduler's own count (to the nanosecond, where
// /proc/PID/stat counts in hundredths).
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  schedstat >> ns;
  return ns / 1e9;
}

// A field of /proc/PID/status, as a number ("VmHWM" in kB, "voluntary_ctxt_switches").
long StatusField(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
  }
  return -1;
}

long Wakeups(pid_t pid) {
  return StatusField(pid, "voluntary_ctxt_switches") +
         StatusField(pid, "nonvoluntary_ctxt_switches");
}

double Seconds(SteadyClock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Frames(double seconds) {
  return seconds * 1e9 / static_cast<double>(omni::vga_timing::kFrameNs);
}

}  // namespace

int main() {
  const omni::VgaFont font = omni::LoadVgaFont("");
  {
    // One frame drawn scan line by scan line: the General page, as the window draws it.
    omni::testing::PicturePc machine(font);
    machine.DrawNoFrames();
    omni::testing::TypeKeyNotation(machine.script(), "{Enter}{Space}{Enter}", 8'000'000'000);
    machine.Run();
    constexpr int kRenders = 500;
    const double before = omni::bench::CpuSeconds();
    for (int i = 0; i < kRenders; ++i) machine.AtRest(i);
    const double each = (omni::bench::CpuSeconds() - before) / kRenders;
    Report("one frame drawn (CPU time)", 1e6 * each, "us", each < 1e-3, "< 1 ms");
  }
  const omni::testing::XServer server;
  if (!server.client) {
    std::fputs("omniapp_window_bench: no X server could be started (package xvfb)\n", stderr);
    return 1;
  }
  const omni::testing::ScratchDirectory directory;
  const ExpectedPictures menu(font, {});
  const ExpectedPictures form(font, {"{Enter}{Space}{Enter}"});
  const ExpectedPictures slide(font, {"{Enter}{Space}{Enter}", "{PgDn}"});

  const auto started = SteadyClock::now();
  std::optional<omni::testing::WindowedOmniApp> running(std::in_place, server, directory.path());
  const omni::testing::WindowedOmniApp& app = *running;
  if (app.window == 0) {
    std::fputs("omniapp_window_bench: the window did not appear (xdotool?)\n", stderr);
    return 1;
  }
  const pid_t pid = app.process->pid();
  auto shown = [&] { return omni::testing::PictureHash(server.client->Read(app.window)); };
  // Polls the window as fast as it can be read (about 3 ms a picture) until `done` holds.
  auto until = [&](auto done, std::chrono::seconds timeout) {
    const auto deadline = SteadyClock::now() + timeout;
    while (SteadyClock::now() < deadline && !done(shown())) {
    }
    return SteadyClock::now();
  };

  std::printf("omniapp --window --scale 1 on Xvfb\n");
  bool ok = true;
  // The title and the fade, from the process's start until the menu rests.
  const double title = Seconds(until([&](uint64_t p) { return menu.Resting(p); }, 20s) - started);
  const double title_cpu = ProcessCpuSeconds(pid);
  const double title_vga = static_cast<double>(menu.key_to_rest_ns) / 1e9;
  std::printf("title and fade: %.0f frames on the VGA (%.3f s)\n", Frames(title_vga), title_vga);
  ok &= Report("  start to the menu at rest", title, "s", title < title_vga * 1.05 + 0.3,
               "VGA +5% +0.3 s");
  ok &= Report("  CPU, start-up included", 100 * title_cpu / title, "%", title_cpu / title < 0.05,
               "< 5% of a core");

  // Waiting for a key: on the menu nothing blinks; on a form page the cursor blinks, 8.8 times a
  // second.
  auto waiting = [&](const char* where, double most_cpu, double most_wakeups) {
    const double cpu_before = ProcessCpuSeconds(pid);
    const long wakeups_before = Wakeups(pid);
    std::this_thread::sleep_for(10s);
    const double cpu = (ProcessCpuSeconds(pid) - cpu_before) / 10;
    const double wakeups = static_cast<double>(Wakeups(pid) - wakeups_before) / 10;
    std::printf("waiting for a key %s, 10 s\n", where);
    char goal[32];
    std::snprintf(goal, sizeof goal, "< %.2g%% of a core", 100 * most_cpu);
    ok &= Report("  CPU", 100 * cpu, "%", cpu < most_cpu, goal);
    std::snprintf(goal, sizeof goal, "< %.0f a second", most_wakeups);
    ok &= Report("  wake-ups", wakeups, "/s", wakeups < most_wakeups, goal);
  };
  waiting("on the menu", 0.001, 2);

  // The General page, then PgDn: the page slides away and the next comes. The window is watched
  // while xdotool starts and sends the key, so the slide's first frame is not missed.
  app.Type("Return space Return");
  until([&](uint64_t p) { return form.Resting(p); }, 10s);
  waiting("on the General page", 0.01, 20);
  const auto key_sent = SteadyClock::now();
  const omni::testing::ChildProcess xdotool = app.StartTyping("Next");
  const auto first_move = until([&](uint64_t p) { return !form.Resting(p); }, 10s);
  const auto rest = until([&](uint64_t p) { return slide.Resting(p); }, 10s);
  const double slide_vga = static_cast<double>(slide.moving_ns) / 1e9;
  const double latency_vga = static_cast<double>(slide.key_to_rest_ns - slide.moving_ns) / 1e9;
  std::printf(
      "PgDn on the General page: moving for %.0f frames on the VGA (%.3f s), %.1f ms "
      "after the key\n",
      Frames(slide_vga), slide_vga, 1e3 * latency_vga);
  const double moving = Seconds(rest - first_move);
  const double latency = Seconds(first_move - key_sent);
  ok &= Report("  first move to the next page at rest", moving, "s",
               std::abs(moving - slide_vga) < 0.05 * slide_vga + 0.005, "VGA +-5% +-5 ms");
  // xdotool's own start takes most of this (20-70 ms a run here, `time xdotool key x`).
  ok &= Report("  xdotool started to the first move", 1e3 * latency, "ms",
               latency < latency_vga + 0.1, "VGA + 100 ms");
  // CPU over ten slides (PgUp and PgDn) and the waits between them, long enough to measure.
  const double slides_cpu_before = ProcessCpuSeconds(pid);
  const auto slides_started = SteadyClock::now();
  for (int i = 0; i < 5; ++i) {
    for (const char* key : {"Prior", "Next"}) {
      app.Type(key);
      std::this_thread::sleep_for(500ms);
    }
  }
  const double slides_cpu =
      (ProcessCpuSeconds(pid) - slides_cpu_before) / Seconds(SteadyClock::now() - slides_started);
  ok &= Report("  CPU, ten slides over 6 s", 100 * slides_cpu, "%", slides_cpu < 0.05,
               "< 5% of a core");

  const double peak_mb = static_cast<double>(StatusField(pid, "VmHWM")) / 1024;
  ok &= Report("peak resident memory", peak_mb, "MB", peak_mb < 40, "< 40 MB");
  running.reset();
  return ok ? 0 : 1;
}
