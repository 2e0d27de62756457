// Drives the built omniapp in a real terminal: an 80x25 pane of a tmux server of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/terminal/terminal_program_fixture.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The background of each column of a row captured with its SGR sequences, as the parameters
// that set it ("" for the default).
std::vector<std::string> Backgrounds(const std::string& row) {
  std::vector<std::string> backgrounds;
  std::string background;
  for (std::size_t i = 0; i < row.size();) {
    if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
      const std::size_t end = row.find('m', i);
      std::vector<std::string> parameters;
      std::istringstream list(row.substr(i + 2, end - i - 2));
      for (std::string p; std::getline(list, p, ';');) parameters.push_back(p);
      if (parameters.empty()) parameters.push_back("0");
      for (std::size_t p = 0; p < parameters.size(); ++p) {
        const int code = std::atoi(parameters[p].c_str());
        if (code == 0 || code == 49) {
          background.clear();
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
          background = parameters[p];
        } else if ((code == 48 || code == 38) && p + 1 < parameters.size()) {
          const std::size_t count = parameters[p + 1] == "2" ? 4 : 2;
          std::string colour;
          for (std::size_t q = p; q <= p + count && q < parameters.size(); ++q) {
            colour += parameters[q] + ';';
          }
          if (code == 48) background = colour;
          p += count;
        }
      }
      i = end + 1;
      continue;
    }
    // One column per character; UTF-8 continuation bytes belong to the character before.
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) backgrounds.push_back(background);
    ++i;
  }
  return backgrounds;
}

// The backgrounds of the pane's row (1-based).
std::vector<std::string> RowBackgrounds(const testing::TmuxPane& pane, int row) {
  std::istringstream text(pane.ColouredText());
  std::string line;
  for (int r = 1; r <= row && std::getline(text, line); ++r) {
  }
  return Backgrounds(line);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

constexpr const char* kMenuHelp = "[CR] Chooses, [ESC] Exits.";
constexpr const char* kProgrammerDivision = "BBS Mods (OMNiUM)";

using TerminalEndToEnd = testing::TerminalProgramTest;

TEST_F(TerminalEndToEnd, MenuCheckListAndClosingScreenThenTheTerminalIsGivenBack) {
  const testing::TmuxPane pane(directory(),
                               ProgramScript("", "stty -g > stty-before; echo omniapp-e2e: started",
                                             "stty -g > stty-after; echo omniapp-e2e: ended"));
  const auto shows = [&](const char* text) { return pane.Text().find(text) != std::string::npos; };

  // After the title and the fade-in: the menu, with Artist lit and Programmer not.
  ASSERT_TRUE(pane.WaitFor(kMenuHelp, 15s)) << pane.Text();
  std::this_thread::sleep_for(1200ms);  // the fade-in
  const std::vector<std::string> before = RowBackgrounds(pane, 20);
  ASSERT_GE(before.size(), 70u);
  const std::string lit = before[11];  // Artist's label, under the bar
  ASSERT_NE(before[22], lit);          // Programmer's label

  pane.Type("{Right}");
  EXPECT_TRUE(WaitUntil(
      [&] {
        const auto now = RowBackgrounds(pane, 20);
        return now.size() >= 70 && now[22] == lit && now[11] != lit;
      },
      3s))
      << "the bar did not move to Programmer";

  pane.Type("{Enter}");
  EXPECT_TRUE(pane.WaitFor(kProgrammerDivision, 3s)) << pane.Text();
  pane.Type("{Esc}");
  EXPECT_TRUE(WaitUntil([&] { return !shows(kProgrammerDivision) && shows(kMenuHelp); }, 3s))
      << pane.Text();

  pane.Type("{Esc}");  // to the closing screen
  EXPECT_TRUE(WaitUntil([&] { return !shows(kMenuHelp); }, 5s)) << pane.Text();
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(fs::exists(directory() / "exit-code")) << "ended without waiting for a key";
  pane.SendKeys("M-]");  // Alt+], an extended key with scan code 27 (ESC ] from the terminal)
  ASSERT_TRUE(pane.WaitFor("omniapp-e2e: ended", 10s)) << pane.Text();

  EXPECT_EQ(WaitForFile("exit-code", 1s), "0\n");
  EXPECT_EQ(WaitForFile("stty-after", 1s), WaitForFile("stty-before", 1s));
  EXPECT_EQ(pane.Query("#{alternate_on}"), "0");
  EXPECT_EQ(pane.Query("#{cursor_flag}"), "1");
  EXPECT_TRUE(shows("omniapp-e2e: started")) << "the main screen was not given back";
}

}  // namespace
}  // namespace omni
