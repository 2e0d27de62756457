// The built omniapp's command line: what it writes, where, and how it ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testing/pc/command_output.h"
#include "testing/terminal/terminal_program_fixture.h"
#include "testing/terminal/tmux_pane.h"

namespace omni {
namespace {

using namespace std::chrono_literals;
using testing::CommandOutput;
using ::testing::HasSubstr;
using ::testing::Not;

// The built program, run from a shell or in a terminal.
using CommandLine = testing::TerminalProgramTest;

// Output to a full device is an error on standard error and a failure, as with GNU tools; the
// same output to a device that takes it is a success.
TEST_F(CommandLine, OutputThatCannotBeWrittenIsAnError) {
  for (const char* arguments : {"--help", "--version", "--show-image 3"}) {
    SCOPED_TRACE(arguments);
    const std::string command = Program() + " " + arguments;
    EXPECT_EQ(CommandOutput(command + " 2>&1 >/dev/full; echo exit $?"),
              "omniapp: write error: No space left on device\nexit 1\n");
    EXPECT_EQ(CommandOutput(command + " 2>&1 >/dev/null; echo exit $?"), "exit 0\n");
  }
}

// --show-image takes the colours the terminal has, by the rule the program uses; NO_COLOR does
// not take them away, as the pictures are what the program shows.
TEST_F(CommandLine, ShowImageWritesTheColoursTheTerminalHas) {
  struct Case {
    const char* environment;
    const char* colour;  // the SGR form of the menu's light green on black
  };
  const Case cases[] = {
      {"COLORTERM=truecolor TERM=xterm-256color", "38;2;85;255;85;48;2;0;0;0m"},
      {"COLORTERM= TERM=xterm-256color", "38;5;83;48;5;16m"},
      {"COLORTERM= TERM=xterm", "92;40m"},
      {"COLORTERM= TERM=dumb", "92;40m"},
      {"COLORTERM=truecolor NO_COLOR=1 TERM=xterm", "38;2;85;255;85;48;2;0;0;0m"},
  };
  for (const Case& c : cases) {
    const std::string image =
        CommandOutput(std::string("env ") + c.environment + " " + Program() + " --show-image 0");
    EXPECT_THAT(image, HasSubstr(c.colour)) << c.environment;
    if (std::string_view(c.colour).starts_with("38;2")) continue;
    EXPECT_THAT(image, Not(HasSubstr("38;2;"))) << c.environment;
  }
}

// A terminal that cannot move its cursor, or one TERM does not name, is refused before anything
// is drawn; the options that need no terminal still work there.
TEST_F(CommandLine, RefusesATerminalThatCannotShowAFullScreen) {
  const testing::TmuxPane pane(
      directory(), "TERM=dumb " + Program() + "; echo dumb $?; env -u TERM " + Program() +
                       " --keytest; echo unset $?; TERM=dumb " + Program() +
                       " --version; echo version $?; exec sleep 60");
  ASSERT_TRUE(pane.WaitFor("\nversion ", 10s)) << pane.Text();
  const std::string text = pane.Text();
  EXPECT_THAT(text, HasSubstr("omniapp: this terminal (TERM=dumb) cannot show a full screen"));
  EXPECT_THAT(text, HasSubstr("\ndumb 1\n"));
  EXPECT_THAT(text, HasSubstr("omniapp: this terminal (TERM is not set) cannot show"));
  EXPECT_THAT(text, HasSubstr("\nunset 1\n"));
  EXPECT_THAT(text, HasSubstr("omniapp " OMNIAPP_VERSION "\nversion 0\n"));
  EXPECT_EQ(pane.Query("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace omni
