// Measures the form against its performance goals:
//   - a typed character appears on the terminal within one frame (15 ms) of the key arriving;
//   - PgDn and PgUp start their slide on the terminal within one frame of the key.
// The built omniapp runs on a pseudo-terminal of the benchmark's own, 80x25, 24-bit colour. Once
// the General page is up (Artist, Ansi Artist ticked), single letters are written to the terminal
// at random moments (so every phase of the frame is sampled), each timed until the program's
// output carries it; then PgDn and PgUp, timed until the first output of their slide. Also
// reported: the form's own work for one key, on the virtual clock.
// Run: ./dev bench (or build/omniapp_form_bench).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "form/form_pages.h"
#include "form/record/application_record.h"
#include "platform/bench/bench_support.h"
#include "platform/pc.h"
#include "testing/headless_front_end.h"
#include "testing/scratch_directory.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using bench::Report;

// omniapp on a pseudo-terminal; ended (SIGTERM, which it answers by giving the terminal back)
// with the object.
class PtyProgram {
 public:
  explicit PtyProgram(const fs::path& directory) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const winsize size{.ws_row = 25, .ws_col = 80, .ws_xpixel = 0, .ws_ypixel = 0};
    ioctl(master_, TIOCSWINSZ, &size);
    const std::string slave_name = ptsname(master_);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
      close(master_);
      if (chdir(directory.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      execl(OMNIAPP_BINARY, OMNIAPP_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      const auto deadline = SteadyClock::now() + 2s;
      while (waitpid(pid_, nullptr, WNOHANG) == 0 && SteadyClock::now() < deadline) Drain(20ms);
    }
    if (master_ >= 0) close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool Write(std::string_view keys) const {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

  // Reads what the program writes until `text` has come, or `timeout`; the time it came.
  std::optional<SteadyClock::time_point> ReadUntil(std::string_view text,
                                                   SteadyClock::duration timeout) {
    const auto deadline = SteadyClock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
      if (!ReadSome(deadline)) return std::nullopt;
    }
    return SteadyClock::now();
  }

  // Reads and forgets the program's output for `how_long`.
  void Drain(SteadyClock::duration how_long) {
    const auto until = SteadyClock::now() + how_long;
    while (ReadSome(until)) {
    }
    output_.clear();
  }

 private:
  bool ReadSome(SteadyClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (master_ < 0 || left.count() < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count()) + 1) <= 0) return false;
    std::array<char, 65536> buffer;
    const ssize_t count = read(master_, buffer.data(), buffer.size());
    if (count <= 0) return false;
    output_.append(buffer.data(), static_cast<std::size_t>(count));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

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

// Reports the mean and the maximum, and judges the 95th percentile against one frame.
bool ReportLatency(const char* what, const std::vector<double>& ms) {
  if (ms.empty()) {
    std::printf("%-44s no key answered\n", what);
    return false;
  }
  const Figures figures = Summarise(ms);
  std::printf("%-44s mean %.2f ms, max %.2f ms (%zu keys)\n", what, figures.mean, figures.max,
              ms.size());
  return Report("  95th percentile", figures.p95, "ms", figures.p95 <= 15.0, "<= 15");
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
    PtyProgram program(scratch.path());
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
      ok = ReportLatency("key typed -> character on the terminal", typed) && ok;
      ok = ReportLatency("PgDn/PgUp -> first frame of the slide", paging) && ok;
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
    SetTextMode3();
    InitialiseToolkit();
    ClearApplication();
    BuildPage(page.page);
    for (int key = 0; key < kKeys; ++key) {
      front_end.Type(CharacterKey(static_cast<uint8_t>(page.keys[key % page.keys.size()])));
    }
    front_end.Type(CharacterKey(ascii::kEscape));
    ControlKeys control_keys = CreateControlKeys();
    Form form = CreateForm();
    form.AddToForm(control_keys);
    for (FormItem* item : PageItems()) form.AddToForm(*item);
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
