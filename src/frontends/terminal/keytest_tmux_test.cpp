// The built omniapp's key test in a real terminal: an 80x25 tmux pane.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "testing/terminal/terminal_program_fixture.h"

namespace omni {
namespace {

using testing::ShellQuoted;
using testing::TmuxPane;

constexpr std::chrono::seconds kWait{5};

// The key test in a pane; afterwards the shell says how it ended and whether the terminal is
// back in canonical mode ("icanon", not "-icanon").
class KeyTestInTmux : public testing::TerminalProgramTest {
 protected:
  std::string KeyTestCommand() const {
    return ProgramScript("--keytest", "ulimit -c 0",
                         "echo EXIT=$(cat exit-code); "
                         "stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon");
  }
};

constexpr const char* kHeading = "omniapp key test";

// Esc pressed twice, a moment apart: the key test's way out.
void PressEscTwice(const TmuxPane& pane) {
  pane.SendKeys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.SendKeys("Escape");
}

TEST_F(KeyTestInTmux, EveryKeyGivesItsBiosCodes) {
  TmuxPane pane(directory(), KeyTestCommand());
  ASSERT_TRUE(pane.WaitFor(kHeading, kWait));
  EXPECT_EQ(pane.Query("#{alternate_on}"), "1");

  pane.SendKeys(
      "Up Down Left Right Home End PPage NPage IC DC BTab C-Left C-Right M-d Enter Tab "
      "BSpace a");
  pane.SendKeys("-l " + ShellQuoted("é"));
  const std::vector<std::string> first_keys = {
      "0 72", "0 80",  "0 75",  "0 77", "0 71", "0 79", "0 73", "0 81", "0 82", "0 83",
      "0 15", "0 115", "0 116", "0 32", "13",   "9",    "8",    "97",   "130"};
  EXPECT_EQ(pane.WaitForRows(7, first_keys, kWait), first_keys);

  pane.SendKeys("F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12");
  ASSERT_TRUE(pane.WaitFor("0 134", kWait));
  pane.SendKeys("Escape");  // a lone Esc, the next key well after it
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.SendKeys("x");
  const std::vector<std::string> function_keys = {"0 59",  "0 60",  "0 61", "0 62", "0 63",
                                                  "0 64",  "0 65",  "0 66", "0 67", "0 68",
                                                  "0 133", "0 134", "27",   "120"};
  EXPECT_EQ(pane.WaitForRows(12, function_keys, kWait), function_keys);

  // Alt with a digit and with punctuation; ESC ESC is Alt+Esc, which does not leave.
  pane.SendKeys("M-1 M-Escape M-]");
  const std::vector<std::string> alt_keys = {"0 120", "0 1", "0 27"};
  EXPECT_EQ(pane.WaitForRows(23, alt_keys, kWait), alt_keys);

  PressEscTwice(pane);
  ASSERT_TRUE(pane.WaitFor("EXIT=0", kWait));
  EXPECT_TRUE(pane.WaitFor("\nicanon", kWait));
  EXPECT_EQ(pane.Query("#{alternate_on}"), "0");
}

TEST_F(KeyTestInTmux, CtrlCIsCtrlBreakAndEndsWith255) {
  TmuxPane pane(directory(), KeyTestCommand());
  ASSERT_TRUE(pane.WaitFor(kHeading, kWait));
  pane.SendKeys("C-c");
  EXPECT_TRUE(pane.WaitFor("EXIT=255", kWait));
  EXPECT_TRUE(pane.WaitFor("\nicanon", kWait));
}

// Under AddressSanitizer a crash signal goes on to the sanitizer's own report, which is its
// usual course there: only the plain build checks a crash.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE};
#else
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGSEGV};
#endif

TEST_F(KeyTestInTmux, SignalsGiveTheTerminalBackAndEndTheProcessAsUsual) {
  for (int signal : kSignals) {
    TmuxPane pane(directory(), KeyTestCommand());
    ASSERT_TRUE(pane.WaitFor(kHeading, kWait));
    ASSERT_EQ(kill(ProgramPid(), signal), 0);
    EXPECT_TRUE(pane.WaitFor("EXIT=" + std::to_string(128 + signal), kWait)) << signal;
    EXPECT_TRUE(pane.WaitFor("\nicanon", kWait)) << signal;
    EXPECT_EQ(pane.Query("#{alternate_on} #{cursor_flag}"), "0 1") << signal;
  }
}

// Under a shell with job control: Ctrl+Z stops the process with the terminal given back; the
// shell's fg continues it, and it takes the terminal again and redraws.
TEST_F(KeyTestInTmux, CtrlZSuspendsAndContinuingRedraws) {
  TmuxPane pane(directory(),
                "bash -c " + ShellQuoted("set -m; " + Program() +
                                         " --keytest; echo STOPPED=$?; read line; fg; echo "
                                         "EXIT=$?; sleep 60"));
  ASSERT_TRUE(pane.WaitFor(kHeading, kWait));
  pane.SendKeys("a C-z");
  ASSERT_TRUE(pane.WaitFor("STOPPED=148", kWait));  // stopped by SIGTSTP
  EXPECT_EQ(pane.Query("#{alternate_on} #{cursor_flag}"), "0 1");
  pane.SendKeys("Enter");  // fg
  const std::vector<std::string> last_row = {"97"};
  EXPECT_EQ(pane.WaitForRows(25, last_row, kWait), last_row);  // redrawn whole
  EXPECT_TRUE(pane.WaitFor(kHeading, kWait));
  EXPECT_EQ(pane.Query("#{alternate_on}"), "1");
  pane.SendKeys("b");
  PressEscTwice(pane);
  EXPECT_TRUE(pane.WaitFor("EXIT=0", kWait));
}

TEST_F(KeyTestInTmux, TooSmallTerminalSaysSoUntilLargeEnough) {
  TmuxPane pane(directory(), KeyTestCommand());
  ASSERT_TRUE(pane.WaitFor(kHeading, kWait));
  pane.Tmux("resize-window -x 60 -y 20");
  EXPECT_TRUE(pane.WaitFor("80x24", kWait));
  EXPECT_TRUE(pane.WaitFor("60x20", kWait));
  pane.Tmux("resize-window -x 90 -y 27");
  EXPECT_TRUE(pane.WaitFor(kHeading, kWait));
  EXPECT_EQ(pane.Rows(2).front(), "     " + std::string(kHeading));  // centred: 5 columns, 1 row
}

TEST_F(KeyTestInTmux, StandardStreamsThatAreNotATerminal) {
  TmuxPane pane(directory(), Program() + " --keytest > /dev/null; echo OUTPUT=$?; " + Program() +
                                 " --keytest < /dev/null; echo INPUT=$?; sleep 60");
  EXPECT_TRUE(pane.WaitFor("OUTPUT=1\n", kWait));
  EXPECT_TRUE(pane.WaitFor("INPUT=1\n", kWait));
  EXPECT_TRUE(pane.WaitFor("must be a terminal", kWait));
  EXPECT_EQ(pane.Query("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace omni
