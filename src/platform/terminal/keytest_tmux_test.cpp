// The built omniapp in a real terminal: an 80x25 tmux pane. Skipped where tmux or the binary
// (built beside the tests) is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace omni {
namespace {

std::string RunCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
  }
  return output;
}

// A tmux server of its own with one 80x25 pane running `command` under sh.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& command)
      : socket_("omniapp-test-" + std::to_string(getpid()) + "-" + std::to_string(++panes_)) {
    Tmux("new-session -d -x 80 -y 25 " + Quote(command));
  }
  ~TmuxPane() { Tmux("kill-server"); }

  void SendKeys(const std::string& keys) { Tmux("send-keys " + keys); }
  std::string Screen() { return Tmux("capture-pane -p"); }
  std::string Format(const std::string& format) {
    std::string value = Tmux("display-message -p " + Quote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  std::string Tmux(const std::string& arguments) {
    return RunCommand("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
  }

  // Waits until the screen shows `text`; false after five seconds.
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 500; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Waits until the rows from `first` to the bottom are `expected`; gives the rows last seen.
  std::vector<std::string> WaitForRows(int first, const std::vector<std::string>& expected) {
    std::vector<std::string> rows = Rows(first);
    for (int i = 0; i < 500 && rows != expected; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      rows = Rows(first);
    }
    return rows;
  }

  // The pane's rows from `first` (1-based) to the bottom, trailing blanks removed.
  std::vector<std::string> Rows(int first) {
    std::vector<std::string> rows;
    std::istringstream lines(Screen());
    std::string line;
    for (int row = 1; std::getline(lines, line); ++row) {
      if (row >= first) rows.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return rows;
  }

  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

 private:
  static inline int panes_ = 0;  // each pane has a server of its own: a dying one is never reused
  std::string socket_;
};

class KeyTestInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
    if (!std::filesystem::exists("omniapp"))
      GTEST_SKIP() << "omniapp is not built beside the tests";
    binary_ = std::filesystem::absolute("omniapp").string();
  }

  // The key test in a pane; afterwards the shell says how it ended and whether the terminal is
  // back in canonical mode ("icanon", not "-icanon").
  std::string KeyTestCommand() const {
    return "ulimit -c 0; sh -c 'echo $$ > " + PidFile() + "; exec " + binary_ +
           " --keytest'; echo EXIT=$?; stty -a | tr ' ;' '\\n\\n' | grep -x -e -icanon -e icanon; "
           "sleep 60";
  }
  std::string PidFile() const {
    return (std::filesystem::temp_directory_path() /
            ("omniapp-keytest-" + std::to_string(getpid()) + ".pid"))
        .string();
  }
  pid_t KeyTestPid() const {
    pid_t pid = 0;
    std::ifstream(PidFile()) >> pid;
    return pid;
  }
  void TearDown() override { std::filesystem::remove(PidFile()); }

  std::string binary_;
};

constexpr const char* kHeading = "omniapp key test";

TEST_F(KeyTestInTmux, EveryKeyGivesItsBiosCodes) {
  TmuxPane pane(KeyTestCommand());
  ASSERT_TRUE(pane.WaitFor(kHeading));
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");

  pane.SendKeys(
      "Up Down Left Right Home End PPage NPage IC DC BTab C-Left C-Right M-d Enter Tab "
      "BSpace a");
  pane.SendKeys("-l " + TmuxPane::Quote("é"));
  const std::vector<std::string> first_keys = {
      "0 72", "0 80",  "0 75",  "0 77", "0 71", "0 79", "0 73", "0 81", "0 82", "0 83",
      "0 15", "0 115", "0 116", "0 32", "13",   "9",    "8",    "97",   "130"};
  EXPECT_EQ(pane.WaitForRows(7, first_keys), first_keys);

  pane.SendKeys("F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12");
  ASSERT_TRUE(pane.WaitFor("0 134"));
  pane.SendKeys("Escape");  // a lone Esc, the next key well after it
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  pane.SendKeys("x");
  const std::vector<std::string> function_keys = {"0 59",  "0 60",  "0 61", "0 62", "0 63",
                                                  "0 64",  "0 65",  "0 66", "0 67", "0 68",
                                                  "0 133", "0 134", "27",   "120"};
  EXPECT_EQ(pane.WaitForRows(12, function_keys), function_keys);

  pane.SendKeys("Escape Escape");
  ASSERT_TRUE(pane.WaitFor("EXIT=0"));
  EXPECT_TRUE(pane.WaitFor("\nicanon"));
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
}

TEST_F(KeyTestInTmux, CtrlCIsCtrlBreakAndEndsWith255) {
  TmuxPane pane(KeyTestCommand());
  ASSERT_TRUE(pane.WaitFor(kHeading));
  pane.SendKeys("C-c");
  EXPECT_TRUE(pane.WaitFor("EXIT=255"));
  EXPECT_TRUE(pane.WaitFor("\nicanon"));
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
    TmuxPane pane(KeyTestCommand());
    ASSERT_TRUE(pane.WaitFor(kHeading));
    ASSERT_EQ(kill(KeyTestPid(), signal), 0);
    EXPECT_TRUE(pane.WaitFor("EXIT=" + std::to_string(128 + signal))) << signal;
    EXPECT_TRUE(pane.WaitFor("\nicanon")) << signal;
    EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag}"), "0 1") << signal;
  }
}

// Under a shell with job control: Ctrl+Z stops the process with the terminal given back; the
// shell's fg continues it, and it takes the terminal again and redraws.
TEST_F(KeyTestInTmux, CtrlZSuspendsAndContinuingRedraws) {
  TmuxPane pane("bash -c " + TmuxPane::Quote("set -m; " + binary_ +
                                             " --keytest; echo STOPPED=$?; read line; fg; echo "
                                             "EXIT=$?; sleep 60"));
  ASSERT_TRUE(pane.WaitFor(kHeading));
  pane.SendKeys("a C-z");
  ASSERT_TRUE(pane.WaitFor("STOPPED=148"));  // stopped by SIGTSTP
  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag}"), "0 1");
  pane.SendKeys("Enter");  // fg
  const std::vector<std::string> last_row = {"97"};
  EXPECT_EQ(pane.WaitForRows(25, last_row), last_row);  // redrawn whole
  EXPECT_TRUE(pane.WaitFor(kHeading));
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
  pane.SendKeys("b Escape Escape");
  EXPECT_TRUE(pane.WaitFor("EXIT=0"));
}

TEST_F(KeyTestInTmux, TooSmallTerminalSaysSoUntilLargeEnough) {
  TmuxPane pane(KeyTestCommand());
  ASSERT_TRUE(pane.WaitFor(kHeading));
  pane.Tmux("resize-window -x 60 -y 20");
  EXPECT_TRUE(pane.WaitFor("80x25"));
  EXPECT_TRUE(pane.WaitFor("60x20"));
  pane.Tmux("resize-window -x 90 -y 27");
  EXPECT_TRUE(pane.WaitFor(kHeading));
  EXPECT_EQ(pane.Rows(2).front(), "     " + std::string(kHeading));  // centred: 5 columns, 1 row
}

TEST_F(KeyTestInTmux, StandardStreamsThatAreNotATerminal) {
  TmuxPane pane("'" + binary_ + "' --keytest > /dev/null; echo OUTPUT=$?; '" + binary_ +
                "' --keytest < /dev/null; echo INPUT=$?; sleep 60");
  EXPECT_TRUE(pane.WaitFor("OUTPUT=1\n"));
  EXPECT_TRUE(pane.WaitFor("INPUT=1\n"));
  EXPECT_TRUE(pane.WaitFor("must be a terminal"));
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace omni
