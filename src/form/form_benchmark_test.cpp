// Benchmark of the form's response in a terminal, run on request only:
//   build/form_tests --gtest_also_run_disabled_tests --gtest_filter='*FormBenchmark*'
// The built omniapp runs on a pseudo-terminal of the benchmark's own, 80x25. Once the General
// page is up, single characters are typed at random moments and the time from writing a key to
// the terminal until the program's output shows it is taken; then PgDn and PgUp, timed to the
// first output of their slides.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "form/application_record.h"
#include "form/form_pages.h"
#include "platform/pc.h"
#include "testing/headless_pc.h"
#include "testing/key_notation.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/toolkit.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// omniapp on a pseudo-terminal; ended (SIGTERM, which it answers by giving the terminal back)
// with the object.
class PtyProgram {
 public:
  explicit PtyProgram(const fs::path& directory) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(master_);
    unlockpt(master_);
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
    kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + 2s;
    while (waitpid(pid_, nullptr, WNOHANG) == 0 && Clock::now() < deadline) Drain(20ms);
    close(master_);
  }

  void Write(std::string_view keys) const {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
      ADD_FAILURE() << "writing keys failed";
    }
  }

  // Reads what the program writes until `text` has come, or `timeout`; the time it came.
  std::optional<Clock::time_point> ReadUntil(std::string_view text, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
      if (!ReadSome(deadline)) return std::nullopt;
    }
    return Clock::now();
  }

  // Reads and forgets the program's output for `how_long`.
  void Drain(Clock::duration how_long) {
    const auto until = Clock::now() + how_long;
    while (ReadSome(until)) {
    }
    output_.clear();
  }

 private:
  bool ReadSome(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() < 0) return false;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count()) + 1) <= 0) return false;
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

struct Figures {
  double mean, median, p95, max;
};

Figures Summarise(std::vector<double> ms) {
  std::ranges::sort(ms);
  double sum = 0;
  for (double m : ms) sum += m;
  return {sum / ms.size(), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

void Print(const char* what, std::size_t count, const Figures& f) {
  std::printf("%-34s %4zu  mean %6.2f  median %6.2f  p95 %6.2f  max %6.2f ms\n", what, count,
              f.mean, f.median, f.p95, f.max);
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

TEST(FormBenchmark, DISABLED_KeysAppearOnTheTerminalWithinAFrame) {
  const fs::path directory =
      fs::temp_directory_path() / ("omniapp-bench-" + std::to_string(getpid()));
  fs::create_directories(directory);
  {
    PtyProgram program(directory);
    ASSERT_TRUE(program.ReadUntil("Chooses", 30s)) << "no menu";
    program.Drain(1500ms);
    program.Write("\r");  // Artist: the check-list
    ASSERT_TRUE(program.ReadUntil("Ansi Artist", 5s)) << "no check-list";
    program.Drain(300ms);
    program.Write(" \r");  // Ansi Artist ticked: General, Ansi Artist, Essay
    ASSERT_TRUE(program.ReadUntil("page 1 of 3", 5s)) << "no form";
    program.Drain(1s);

    std::mt19937 random(7);
    std::vector<double> typed;
    constexpr std::string_view kLetters = "vwxyz";  // letters no control sequence ends with
    for (int i = 0; i < 200; ++i) {
      if (i % 40 == 39) {
        program.Write("\x19");  // Ctrl+Y: the handle field is nearly full
        program.Drain(100ms);
        continue;
      }
      const char letter = kLetters[i % kLetters.size()];
      const auto sent = Clock::now();
      program.Write(std::string_view(&letter, 1));
      const auto shown = program.ReadUntil(std::string_view(&letter, 1), 1s);
      ASSERT_TRUE(shown) << "letter " << letter << " never shown";
      typed.push_back(Milliseconds(*shown - sent));
      program.Drain(std::chrono::milliseconds(20 + random() % 40));
    }

    std::vector<double> paging;
    for (int i = 0; i < 20; ++i) {
      const auto sent = Clock::now();
      program.Write(i % 2 == 0 ? "\x1b[6~" : "\x1b[5~");  // PgDn, then PgUp
      const auto moved = program.ReadUntil("\x1b", 1s);
      ASSERT_TRUE(moved) << "no slide";
      paging.push_back(Milliseconds(*moved - sent));
      program.Drain(std::chrono::milliseconds(900 + random() % 40));
    }

    const Figures typed_figures = Summarise(typed);
    const Figures paging_figures = Summarise(paging);
    Print("key typed -> character on terminal", typed.size(), typed_figures);
    Print("PgDn/PgUp -> first frame of slide", paging.size(), paging_figures);
    EXPECT_LT(typed_figures.p95, 15.0);
    EXPECT_LT(paging_figures.p95, 15.0);
  }
  fs::remove_all(directory);
}

// The form's own work for one key, on the virtual clock: reading it, editing, redrawing every item
// and placing the cursor. The Essay page is the heaviest: it re-flows and redraws fifteen lines.
TEST(FormBenchmark, DISABLED_WorkPerKey) {
  const struct {
    const char* name;
    uint8_t page;
    std::string_view keys;  // typed over and over
    int key_count;          // keys in `keys`
  } kPages[] = {{"General page, handle field", kGeneralPage, "wwwwww wwww{CtrlY}", 12},
                {"Essay page, words wrapping", kEssayPage, "wwwwww ", 7}};
  constexpr int kKeys = 840;  // the essay takes 1,170 characters
  for (const auto& page : kPages) {
    testing::HeadlessPc machine;
    SetTextMode3();
    InitialiseToolkit();
    ClearApplication();
    BuildPage(page.page);
    for (int keys = 0; keys < kKeys; keys += page.key_count) {
      testing::TypeKeyNotation(machine.front_end, page.keys);
    }
    testing::TypeKeyNotation(machine.front_end, "{Esc}");
    ControlKeys control_keys = CreateControlKeys();
    Form form = CreateForm();
    form.AddToForm(control_keys);
    for (FormItem* item : PageItems()) form.AddToForm(*item);
    const auto start = Clock::now();
    form.RunForm();
    std::printf("%-34s %6.1f us a key\n", page.name,
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kKeys);
  }
}

}  // namespace
}  // namespace omni
