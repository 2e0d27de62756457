// Drives the built omniapp in a real window on an X server of the test's own (Xvfb), types on
// it with xdotool, and compares what the window shows, dot for dot, with the pictures the
// scan-line renderer draws for the same keys on a virtual clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_file.h"
#include "platform/vga_font.h"
#include "testing/key_notation.h"
#include "testing/picture_pc.h"
#include "testing/x_window_reader.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A child process, ended (SIGTERM, then SIGKILL) when the test is done with it.
class Child {
 public:
  Child(const std::vector<std::string>& arguments, const std::function<void()>& in_child) {
    pid_ = fork();
    if (pid_ == 0) {
      in_child();
      std::vector<char*> argv;
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ <= 0 || Exited()) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && !Exited(); ++i) std::this_thread::sleep_for(10ms);
    if (!Exited()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Exited() {
    if (exited_) return true;
    exited_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return exited_;
  }
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

// An X server of the test's own, on a display number no other is likely to take, and a
// connection to it; `reader` is empty when none could be had.
struct XServer {
  XServer() {
    for (int attempt = 0; attempt < 10 && !reader; ++attempt) {
      display = ":" + std::to_string(300 + (getpid() + 97 * attempt) % 600);
      server.emplace(std::vector<std::string>{"Xvfb", display, "-screen", "0", "1024x768x24",
                                              "-nolisten", "tcp"},
                     [] {});
      // A server that cannot have the display ends at once; one that can takes connections
      // within moments.
      WaitUntil([&] { return server->Exited() || reader.emplace(display).connected(); }, 5s);
      if (reader && !reader->connected()) reader.reset();
    }
  }
  std::optional<Child> server;
  std::string display;
  std::optional<testing::XWindowReader> reader;
};

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The pictures omniapp shows for a key script typed on a virtual clock, the first key after the
// title and each group of keys two seconds after the one before: those of every frame from the
// last key on, and those of the screen at rest, each in every phase of the blinking.
struct Expected {
  std::vector<uint64_t> frames;
  std::vector<uint64_t> at_rest;

  bool Moving(uint64_t picture) const {
    return std::ranges::find(frames, picture) != frames.end() && !Resting(picture);
  }
  bool Resting(uint64_t picture) const {
    return std::ranges::find(at_rest, picture) != at_rest.end();
  }
};
Expected Pictures(const VgaFont& font, const std::vector<std::string>& groups) {
  testing::PicturePc machine(font);
  if (groups.empty()) machine.DrawNoFrames();
  int64_t gap = 8'000'000'000;
  for (const std::string& group : groups) {
    testing::TypeKeyNotation(machine.script(), group, gap);
    gap = 2'000'000'000;
  }
  machine.Run();
  Expected expected{machine.frames_after_script(), {}};
  for (const int64_t frame : {0, 8, 16, 24}) {
    expected.at_rest.push_back(testing::PictureHash(machine.AtRest(frame)));
  }
  return expected;
}

TEST(WindowEndToEnd, TheWindowShowsTheRenderersFramesDotForDot) {
  const VgaFont font = LoadVgaFont("");
  XServer server;
  ASSERT_TRUE(server.reader) << "no X server could be started (package xvfb)";
  const testing::XWindowReader& x = *server.reader;
  const fs::path directory =
      fs::temp_directory_path() / ("omniapp-window-e2e-" + std::to_string(getpid()));
  fs::create_directories(directory);
  Child program({OMNIAPP_BINARY, "--window", "--scale", "1"}, [&] {
    setenv("DISPLAY", server.display.c_str(), 1);
    if (chdir(directory.c_str()) != 0) _exit(126);
  });
  const std::string on_display = "DISPLAY=" + server.display + " ";
  const std::string xdotool = on_display + "xdotool ";
  const std::string id = Output(on_display +
                                "timeout 20 xdotool search --sync --name 'OMNi membership "
                                "application' 2>&1");
  ASSERT_TRUE(!id.empty() && std::isdigit(static_cast<unsigned char>(id[0])))
      << "no window on display " << server.display << ": " << id;
  const unsigned long window = std::stoul(id);
  std::system((xdotool + "windowfocus --sync " + std::to_string(window)).c_str());
  auto shown = [&] { return testing::PictureHash(x.Read(window)); };
  auto save_failure = [&](const char* name) {
    SavePng(directory / name, x.Read(window), false);
    return "what the window showed is in " + (directory / name).string();
  };
  auto type = [&](const std::string& keys) {
    std::system((xdotool + "key --delay 80 " + keys).c_str());
  };

  // The menu, after the title and the fade.
  const Expected menu = Pictures(font, {});
  EXPECT_TRUE(WaitUntil([&] { return menu.Resting(shown()); }, 20s)) << save_failure("menu.png");

  // A form page with a few letters typed, its cursor blinking.
  const std::string form_keys = "{Enter}{Space}{Enter}Hello";
  const Expected form = Pictures(font, {form_keys});
  type("Return space Return H e l l o");
  EXPECT_TRUE(WaitUntil([&] { return form.Resting(shown()); }, 5s)) << save_failure("form.png");

  // The slide to the next page: every picture caught on the way is one the renderer drew, and
  // some are from the middle of the slide.
  const Expected slide = Pictures(font, {form_keys, "{PgDn}"});
  type("Next");
  std::vector<uint64_t> caught;
  const auto end = Clock::now() + 1500ms;
  while (Clock::now() < end) caught.push_back(shown());
  int unknown = 0, moving = 0;
  for (const uint64_t picture : caught) {
    if (!slide.Moving(picture) && !slide.Resting(picture) && !form.Resting(picture)) ++unknown;
    if (slide.Moving(picture) && !form.Resting(picture)) ++moving;
  }
  EXPECT_EQ(unknown, 0) << "of " << caught.size() << " pictures";
  EXPECT_GT(moving, 0) << "of " << caught.size() << " pictures";
  EXPECT_TRUE(slide.Resting(shown())) << save_failure("next-page.png");

  if (!HasFailure()) fs::remove_all(directory);
}

}  // namespace
}  // namespace omni
