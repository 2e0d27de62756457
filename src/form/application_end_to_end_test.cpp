// The built omniapp in an 80x25 tmux pane: a whole application typed, saved with F10 and the
// program left; the file it writes is compared byte for byte with the expected one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "appfile/scratch_directory_fixture.h"
#include "form/artist_application_script.h"
#include "testing/tmux_pane.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ApplicationEndToEnd, ArtistApplicationTypedInATerminalIsSaved) {
  if (!testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  // The process id keeps concurrent runs from sharing a directory.
  const fs::path directory =
      fs::temp_directory_path() / ("omniapp-form-e2e-" + std::to_string(getpid()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  const fs::path script = directory / "run.sh";
  // The script records the program's exit status in a file, then sleeps so the pane stays open
  // after the program ends.
  std::ofstream(script) << "cd " << testing::ShellQuoted(directory.string()) << "\n"
                        << testing::ShellQuoted(OMNIAPP_BINARY) << "\n"
                        << "echo $? > exit-code\n"
                        << "exec sleep 60\n";
  {
    const testing::TmuxPane pane(directory, "sh " + testing::ShellQuoted(script.string()));
    ASSERT_TRUE(pane.WaitFor("[CR] Chooses, [ESC] Exits.", 20s)) << pane.Text();
    for (const ScriptStep& step : kArtistApplication) {
      pane.Type(step.keys);
      // A step with nothing to show, the final Enter, is not waited for; the exit-code file stands
      // in for it below.
      if (!step.shows.empty()) {
        ASSERT_TRUE(pane.WaitFor(step.shows, 10s)) << pane.Text();
      }
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls for at most 10 seconds; if the program never exits, the file is missing and the check
    // below fails.
    while (!fs::exists(directory / "exit-code") && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
    }
  }
  EXPECT_EQ(testing::ReadFile(directory / "exit-code"), "0\n");
  // The application file is compared byte for byte with the one kept in testdata beside this
  // source.
  EXPECT_EQ(
      testing::ReadFile(directory / "ZZ-OMNI.APP"),
      testing::ReadFile(fs::path(__FILE__).parent_path() / "testdata" / "artist_application.app"));
  fs::remove_all(directory);
}

}  // namespace
}  // namespace omni
