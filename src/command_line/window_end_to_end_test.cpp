// Drives the built omniapp in a real window on an X server of the test's own (Xvfb), types on
// it with xdotool, and compares what the window shows, dot for dot, with the pictures the
// scan-line renderer draws for the same keys on a virtual clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "frontends/pictures/png_file.h"
#include "frontends/pictures/vga_font_file.h"
#include "testing/pc/png_reader.h"
#include "testing/pc/scratch_directory.h"
#include "testing/program/picture_pc.h"
#include "testing/program/x_session.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ExpectedPictures;
using testing::WaitUntil;

TEST(WindowEndToEnd, TheWindowShowsTheRenderersFramesDotForDot) {
  const VgaFont font = LoadVgaFont("");
  const testing::XServer server;
  ASSERT_TRUE(server.client) << "no X server could be started (package xvfb)";
  const testing::ScratchDirectory scratch;
  const fs::path& directory = scratch.path();
  std::optional<testing::WindowedOmniApp> running(std::in_place, server, directory);
  testing::WindowedOmniApp& app = *running;
  ASSERT_NE(app.window, 0u) << "no window on display " << server.display
                            << " (are omniapp and xdotool there?)";
  auto shown = [&] { return testing::PictureHash(server.client->Read(app.window)); };
  auto save_failure = [&](const char* name) {
    const fs::path path =
        fs::temp_directory_path() / ("omniapp-window-e2e-" + std::to_string(getpid()) + "-" + name);
    SavePng(path, server.client->Read(app.window), false);
    return "what the window showed is in " + path.string();
  };

  // The menu, after the title and the fade.
  const ExpectedPictures menu(font, {});
  EXPECT_TRUE(WaitUntil([&] { return menu.Resting(shown()); }, 20s)) << save_failure("menu.png");

  // A form page with a few letters typed, its cursor blinking.
  const std::string form_keys = "{Enter}{Space}{Enter}Hello";
  const ExpectedPictures form(font, {form_keys});
  app.Type("Return space Return H e l l o");
  EXPECT_TRUE(WaitUntil([&] { return form.Resting(shown()); }, 5s)) << save_failure("form.png");

  // Ctrl+F5 saves the picture on show in the current directory and says so in the title.
  app.Type("ctrl+F5");
  std::optional<fs::path> saved;
  WaitUntil(
      [&] {
        for (const std::string& entry : scratch.Entries()) saved = directory / entry;
        return saved.has_value();
      },
      5s);
  ASSERT_TRUE(saved) << "no picture saved";
  EXPECT_TRUE(
      std::regex_match(saved->filename().string(), std::regex(R"(omniapp-\d{8}-\d{6}\.png)")))
      << *saved;
  const std::optional<VgaPicture> picture = testing::DecodePng(testing::ReadFile(*saved));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(form.Resting(testing::PictureHash(*picture)));
  EXPECT_EQ(server.client->Title(app.window),
            "OMNi membership application - saved " + saved->filename().string());

  // The slide to the next page: every picture caught on the way is one the renderer drew, and
  // some are from the middle of the slide.
  const ExpectedPictures slide(font, {form_keys, "{PgDn}"});
  app.Type("Next");
  std::vector<uint64_t> caught;
  const auto end = std::chrono::steady_clock::now() + 1500ms;
  while (std::chrono::steady_clock::now() < end) caught.push_back(shown());
  int unknown = 0, moving = 0;
  for (const uint64_t picture : caught) {
    if (!slide.Moving(picture) && !slide.Resting(picture) && !form.Resting(picture)) ++unknown;
    if (slide.Moving(picture) && !form.Resting(picture)) ++moving;
  }
  EXPECT_EQ(unknown, 0) << "of " << caught.size() << " pictures";
  EXPECT_GT(moving, 0) << "of " << caught.size() << " pictures";
  EXPECT_TRUE(slide.Resting(shown())) << save_failure("next-page.png");

  // Closing the window ends the program as a terminal's hang-up does, saving nothing.
  server.client->AskToClose(app.window);
  EXPECT_TRUE(WaitUntil([&] { return running->process->Exited(); }, 5s));
  EXPECT_EQ(running->process->exit_code(), 128 + SIGHUP);
  EXPECT_EQ(scratch.Entries(), std::set<std::string>{saved->filename().string()});
}

}  // namespace
}  // namespace omni
