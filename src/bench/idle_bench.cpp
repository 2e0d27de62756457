// Measures what the program costs while it waits for a key on a still screen: the built omniapp
// on a pseudo-terminal of the benchmark's own (80x25, 24-bit colour), on the menu, on Artist's
// check-list, on the General page and in --keytest, each for a few seconds once the screen has
// settled. CPU time and wake-ups (context switches) come from /proc/PID/schedstat and
// /proc/PID/status. Goals: under 0.05% of a core and under 2 wake-ups a second; the program's
// peak resident memory, reported too, under 10 MB.
// Run: ./dev bench (or build/omniapp_idle_bench [seconds]).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/bench_support.h"
#include "bench/pty_program.h"
#include "testing/pc/scratch_directory.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bench::PtyProgram;
using bench::Report;

struct Usage {
  double cpu_ns = 0;    // time on a CPU
  double switches = 0;  // context switches, voluntary (sleeps) and not
  double peak_kb = 0;   // peak resident memory
  bool known = false;
};

Usage UsageOf(pid_t pid) {
  Usage usage;
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  if (!(schedstat >> usage.cpu_ns)) return usage;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    for (const std::string_view field :
         {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      if (line.starts_with(field)) usage.switches += std::atof(line.c_str() + field.size());
    }
    if (line.starts_with("VmHWM:")) usage.peak_kb = std::atof(line.c_str() + 6);
  }
  usage.known = true;
  return usage;
}

// Leaves the program alone for `seconds` (reading whatever it writes) and judges what it cost.
bool MeasureIdle(PtyProgram& program, const char* where, double seconds) {
  program.Drain(1500ms);  // the fade or the slide ends, the screen settles
  const Usage before = UsageOf(program.pid());
  program.Drain(std::chrono::duration_cast<PtyProgram::SteadyClock::duration>(
      std::chrono::duration<double>(seconds)));
  const Usage after = UsageOf(program.pid());
  if (!before.known || !after.known) {
    std::printf("%s: the program is not running\n", where);
    return false;
  }
  const double cpu = (after.cpu_ns - before.cpu_ns) / 1e9 / seconds * 100;
  const double wakeups = (after.switches - before.switches) / seconds;
  std::printf("%s\n", where);
  bool ok = Report("  CPU", cpu, "%", cpu < 0.05, "< 0.05% of a core");
  ok &= Report("  wake-ups (context switches)", wakeups, "/s", wakeups < 2, "< 2 a second");
  const double peak_mb = after.peak_kb / 1024;
  ok &= Report("  peak memory (resident) so far", peak_mb, "MB", peak_mb < 10, "< 10 MB");
  return ok;
}

// From the start to the General page: the menu, Artist's check-list, Ansi Artist ticked; idle
// on each.
bool MeasureProgram(const fs::path& directory, double seconds) {
  PtyProgram program(OMNIAPP_BINARY, directory);
  const struct {
    std::string_view keys, shows;
    const char* where;
  } kSteps[] = {{"", "Chooses", "the menu"},
                {"\r", "Ansi Artist", "Artist's check-list"},
                {" \r", "page 1 of 3", "the General page"}};
  bool ok = true;
  for (const auto& step : kSteps) {
    if (!program.Write(step.keys) || !program.ReadUntil(step.shows, 30s)) {
      std::printf("the program did not show \"%s\"\n", std::string(step.shows).c_str());
      return false;
    }
    ok &= MeasureIdle(program, step.where, seconds);
  }
  return ok;
}

bool MeasureKeyTest(const fs::path& directory, double seconds) {
  PtyProgram program(OMNIAPP_BINARY, directory, {"--keytest"});
  if (!program.ReadUntil("Esc", 10s)) {
    std::printf("omniapp --keytest did not start\n");
    return false;
  }
  return MeasureIdle(program, "omniapp --keytest", seconds);
}

}  // namespace
}  // namespace omni

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  const omni::testing::ScratchDirectory scratch;
  bool ok = omni::MeasureProgram(scratch.path(), seconds);
  ok &= omni::MeasureKeyTest(scratch.path(), seconds);
  return ok ? 0 : 1;
}
