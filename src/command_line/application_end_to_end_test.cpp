// The built omniapp in an 80x25 tmux pane: a whole application typed, saved with F10 and the
// program left; the file it writes is compared byte for byte with the expected one.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "form/artist_application_script.h"
#include "testing/terminal/terminal_program_fixture.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using ApplicationEndToEnd = testing::TerminalProgramTest;

TEST_F(ApplicationEndToEnd, ArtistApplicationTypedInATerminalIsSaved) {
  const testing::TmuxPane pane(directory(), ProgramScript(""));
  ASSERT_TRUE(pane.WaitFor("[CR] Chooses, [ESC] Exits.", 20s)) << pane.Text();
  for (const ScriptStep& step : kArtistApplication) {
    pane.Type(step.keys);
    if (!step.shows.empty()) {
      ASSERT_TRUE(pane.WaitFor(step.shows, 10s)) << pane.Text();
    }
  }
  EXPECT_EQ(WaitForFile("exit-code", 10s), "0\n");
  EXPECT_EQ(testing::ReadFile(directory() / "ZZ-OMNI.APP"),
            testing::ReadFile(fs::path(__FILE__).parent_path().parent_path() / "form" / "testdata" /
                              "artist_application.app"));
}

}  // namespace
}  // namespace omni
