// Drives the built omniapp in a real window on an X server of the test's own (Xvfb), types on
// it with xdotool, and compares what the window shows, dot for dot, with the pictures the
// scan-line renderer draws for the same keys on a virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_file.h"
#include "platform/vga_font.h"
#include "testing/picture_pc.h"
#include "testing/x_session.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ExpectedPictures;
using testing::WaitUntil;

TEST(WindowEndToEnd, TheWindowShowsTheRenderersFramesDotForDot) {
  const VgaFont font = LoadVgaFont("");
  const testing::XServer server;
  ASSERT_TRUE(server.reader) << "no X server could be started (package xvfb)";
  const fs::path directory =
      fs::temp_directory_path() / ("omniapp-window-e2e-" + std::to_string(getpid()));
  fs::create_directories(directory);
  std::optional<testing::WindowedOmniApp> running(std::in_place, server, directory);
  const testing::WindowedOmniApp& app = *running;
  ASSERT_NE(app.window, 0u) << "no window on display " << server.display
                            << " (are omniapp and xdotool there?)";
  auto shown = [&] { return testing::PictureHash(server.reader->Read(app.window)); };
  auto save_failure = [&](const char* name) {
    SavePng(directory / name, server.reader->Read(app.window), false);
    return "what the window showed is in " + (directory / name).string();
  };

  // The menu, after the title and the fade.
  const ExpectedPictures menu(font, {});
  EXPECT_TRUE(WaitUntil([&] { return menu.Resting(shown()); }, 20s)) << save_failure("menu.png");

  // A form page with a few letters typed, its cursor blinking.
  const std::string form_keys = "{Enter}{Space}{Enter}Hello";
  const ExpectedPictures form(font, {form_keys});
  app.Type("Return space Return H e l l o");
  EXPECT_TRUE(WaitUntil([&] { return form.Resting(shown()); }, 5s)) << save_failure("form.png");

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

  running.reset();
  if (!HasFailure()) fs::remove_all(directory);
}

}  // namespace
}  // namespace omni
