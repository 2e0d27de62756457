// Measures the intro (title and fade) on a terminal behind a slow link, against the same terminal
// close by. The built omniapp runs on a pseudo-terminal of the benchmark's own (80x25, 24-bit
// colour); the benchmark plays the far end as an SSH server and a terminal do: it reads all the
// program writes at once into a buffer without bound, and a terminal emulator (libvterm) takes the
// bytes from there at the link's rate, 1 Mbit/s or 256 kbit/s, answering the program's queries as
// it reaches them. Three keys are typed during the title (Down, Home, Down: the bar ends on
// Programmer only if they act in that order). Goals:
//   - at both rates the intro's last picture shows within 10% of the time it takes close by;
//   - what the terminal shows then is the final frame (as a full redraw would show it);
//   - close by, a terminal that answers sees the intro take as long and as many bytes (but for
//     the queries) as one that answers nothing, which gets every frame as before;
//   - SyncTERM (a far end that answers as CTerm, TERM=pc3, drawn on in the classic profile), at
//     1 Mbit/s, 256 kbit/s and a modem's 56 kbit/s: the last picture shows within 1.25 times the
//     time it takes close by.
// Run: ./dev bench (or build/omniapp_slow_link_bench).

#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/key_codes.h"
#include "bench/bench_support.h"
#include "bench/pty_program.h"
#include "platform/process_exit.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/scratch_directory.h"
#include "testing/program/whole_program.h"
#include "testing/terminal/pty_terminal.h"
#include "testing/terminal/vterm_screen.h"

namespace omni {
namespace {

using namespace std::chrono_literals;
using bench::PtyProgram;
using bench::Report;
using SteadyClock = std::chrono::steady_clock;

struct TypedKey {
  std::chrono::milliseconds at;
  std::string_view bytes;
  KeyStroke key;
};
const TypedKey kKeys[] = {{1000ms, "\x1b[B", ExtendedKey(scan::kDown)},
                          {1500ms, "\x1b[H", ExtendedKey(scan::kHome)},
                          {2000ms, "\x1b[B", ExtendedKey(scan::kDown)}};

// The intro's last picture, the keys acted on: the program on a headless PC up to the menu's
// wait for a further key.
ComposedFrame FinalFrame() {
  testing::HeadlessSession machine;
  for (const TypedKey& key : kKeys) machine.front_end.Type(key.key);
  try {
    testing::RunWholeProgram(machine.session);
  } catch (const KeyScriptExhausted&) {
  }
  return machine.pc.display().Compose();
}

// How many of the first `take` bytes to hand to the terminal so that no control sequence and no
// character (`utf8`: of several bytes) is cut in two: libvterm (0.1.4) misreads one that comes in
// two pieces.
std::size_t WholeSequences(std::string_view bytes, std::size_t take, bool utf8) {
  if (take == 0) return 0;
  const std::size_t escape = bytes.rfind('\x1b', take - 1);
  if (escape != std::string_view::npos) {
    std::size_t end = escape + 1;
    if (end < bytes.size() && bytes[end] == '[') {
      for (++end; end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F; ++end) {
      }
    }
    if (end >= bytes.size()) return escape;  // not all here yet
    take = std::max(take, end + 1);
  }
  while (utf8 && take < bytes.size() && (static_cast<uint8_t>(bytes[take]) & 0xC0) == 0x80) --take;
  return take;
}

struct Run {
  double shown_s = -1;      // when the terminal first showed the final picture (for good)
  std::size_t bytes = 0;    // what the program wrote until then
  std::string differences;  // between the terminal's screen at the end and the final picture
};

// The far end: a terminal that answers or not, and SyncTERM's CTerm, which answers as itself and
// is drawn on in the classic profile (TERM=pc3, as Synchronet sets it for its doors).
enum class FarEnd { kSilent, kAnswering, kCterm };

// `bytes_per_second` 0: no link, the terminal takes everything at once.
Run RunIntro(const std::filesystem::path& directory, const ComposedFrame& final_frame,
             double bytes_per_second, FarEnd far_end) {
  const bool cterm = far_end == FarEnd::kCterm;
  const bool answers = far_end != FarEnd::kSilent;
  PtyProgram program(
      OMNIAPP_BINARY, directory, {},
      cterm ? std::vector<std::pair<std::string, std::string>>{{"TERM", "pc3"}, {"COLORTERM", ""}}
            : std::vector<std::pair<std::string, std::string>>{});
  testing::VtermScreen terminal({80, 25}, ColourDepth::kTrueColour, CursorControl::kDecscusr,
                                cterm);
  const auto start = SteadyClock::now();
  std::string backlog;  // read from the program, not yet taken by the terminal
  std::size_t taken = 0, answered = 0;
  std::size_t next_key = 0;
  Run run;
  auto last_read = start;
  auto last_check = start;
  bool shown = false;
  while (true) {
    const auto now = SteadyClock::now();
    const double elapsed = std::chrono::duration<double>(now - start).count();
    if (next_key < std::size(kKeys) && now - start >= kKeys[next_key].at) {
      program.Write(kKeys[next_key++].bytes);
    }
    pollfd fd{program.master(), POLLIN, 0};
    if (poll(&fd, 1, 1) > 0) {
      std::array<char, 65536> buffer;
      const ssize_t count = read(program.master(), buffer.data(), buffer.size());
      if (count > 0) {
        backlog.append(buffer.data(), static_cast<std::size_t>(count));
        last_read = now;
      }
    }
    std::size_t take = backlog.size();
    if (bytes_per_second > 0 && take > 0) {
      const auto due =
          static_cast<int64_t>(elapsed * bytes_per_second) - static_cast<int64_t>(taken);
      take = std::min(take, static_cast<std::size_t>(std::max<int64_t>(due, 0)));
      take = WholeSequences(backlog, take, !cterm);
    }
    if (take > 0) {
      terminal.Feed(std::string_view(backlog).substr(0, take));
      backlog.erase(0, take);
      taken += take;
      const std::string_view said = std::string_view(terminal.answers()).substr(answered);
      if (answers && !said.empty()) {
        program.Write(cterm ? testing::AsCtermAnswers(said) : std::string(said));
      }
      answered = terminal.answers().size();
    }
    // Whether the final picture shows, looked at every few milliseconds and whenever the
    // terminal has caught up.
    if (take > 0 && (backlog.empty() || now - last_check >= 5ms)) {
      last_check = now;
      const bool now_shown = terminal.Differences(final_frame).empty();
      if (now_shown && !shown) {
        run.shown_s = elapsed;
        run.bytes = taken;
      }
      shown = now_shown;
    }
    if (shown && backlog.empty() && now - last_read >= 1s) break;  // quiet: the intro is over
    if (now - start >= 30s) break;
  }
  if (!shown) run.shown_s = -1;
  run.differences = terminal.Differences(final_frame);
  return run;
}

// `slowest`: how many times the time close by the final picture may take to show.
bool ReportRun(const char* name, const Run& run, double local_s, double slowest = 1.1) {
  std::printf("%s\n", name);
  if (run.shown_s < 0) {
    std::printf("  the final picture never showed:\n%s", run.differences.c_str());
    return false;
  }
  const std::string goal = "<= " + std::to_string(slowest).substr(0, 4) + " x close by";
  bool ok =
      Report("  final picture shown after", run.shown_s, "s",
             local_s <= 0 || run.shown_s <= slowest * local_s, local_s > 0 ? goal.c_str() : "-");
  std::printf("%-44s %10zu B\n", "  bytes the terminal took until then", run.bytes);
  ok &= Report("  the screen is the final frame", run.differences.empty(), "",
               run.differences.empty(), "1 (yes)");
  if (!run.differences.empty()) std::printf("%s", run.differences.c_str());
  return ok;
}

}  // namespace
}  // namespace omni

int main() {
  using namespace omni;
  const ComposedFrame final_frame = FinalFrame();
  const testing::ScratchDirectory scratch;
  const Run silent = RunIntro(scratch.path(), final_frame, 0, FarEnd::kSilent);
  const Run local = RunIntro(scratch.path(), final_frame, 0, FarEnd::kAnswering);
  bool ok = ReportRun("close by, a terminal that answers nothing (every frame written)", silent, 0);
  ok &= ReportRun("close by, a terminal that answers", local, 0);
  const double slower = local.shown_s / silent.shown_s - 1;
  ok &= Report("  intro's duration against no answers", slower * 100, "%", std::abs(slower) <= 0.01,
               "+-1%");
  const double more = (static_cast<double>(local.bytes) - static_cast<double>(silent.bytes)) /
                      static_cast<double>(silent.bytes);
  ok &= Report("  bytes against no answers", more * 100, "%", std::abs(more) <= 0.01, "+-1%");
  for (const auto& [name, rate] : {std::pair{"1 Mbit/s", 125'000.0}, {"256 kbit/s", 32'000.0}}) {
    const Run far = RunIntro(scratch.path(), final_frame, rate, FarEnd::kAnswering);
    ok &= ReportRun((std::string("behind a link of ") + name).c_str(), far, local.shown_s);
  }
  // SyncTERM, drawn on in the classic profile: its intro at most 1.25 times as long at a modem's
  // 56 kbit/s as close by.
  const Run cterm_local = RunIntro(scratch.path(), final_frame, 0, FarEnd::kCterm);
  ok &= ReportRun("classic profile (CTerm, TERM=pc3), close by", cterm_local, 0);
  for (const auto& [name, rate] :
       {std::pair{"1 Mbit/s", 125'000.0}, {"256 kbit/s", 32'000.0}, {"56 kbit/s", 7'000.0}}) {
    const Run far = RunIntro(scratch.path(), final_frame, rate, FarEnd::kCterm);
    ok &= ReportRun((std::string("classic profile (CTerm), behind a link of ") + name).c_str(), far,
                    cterm_local.shown_s, 1.25);
  }
  return ok ? 0 : 1;
}
