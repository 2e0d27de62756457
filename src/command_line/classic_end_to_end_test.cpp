// The built omniapp on a pseudo-terminal of 80x24 whose far end answers as SyncTERM's CTerm: the
// program draws for an ANSI-BBS terminal, a whole application is typed with SyncTERM's keys and
// saved, and the file it writes is compared byte for byte with the expected one. As a door, a
// caller without ANSI is told so, and a terminal whose size the BBS did not set is asked it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "form/artist_application_script.h"
#include "testing/pc/scratch_directory.h"
#include "testing/terminal/pty_terminal.h"

namespace omni {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PtyTerminal;

// The keys of the tests' key notation as SyncTERM sends them.
std::string SynctermBytes(std::string_view keys) {
  static const struct {
    std::string_view name, bytes;
  } kKeys[] = {{"Enter", "\r"},    {"Tab", "\t"},      {"Space", " "},      {"Esc", "\x1b"},
               {"PgDn", "\x1b[U"}, {"PgUp", "\x1b[V"}, {"F10", "\x1b[21~"}, {"Home", "\x1b[H"},
               {"End", "\x1b[K"},  {"Ins", "\x1b[@"},  {"Del", "\x7f"},     {"BS", "\x08"}};
  std::string bytes;
  while (!keys.empty()) {
    if (keys.front() != '{') {
      bytes += keys.front();
      keys.remove_prefix(1);
      continue;
    }
    const size_t end = keys.find('}');
    const std::string_view name = keys.substr(1, end - 1);
    keys.remove_prefix(end + 1);
    for (const auto& key : kKeys) {
      if (key.name == name) bytes += key.bytes;
    }
    EXPECT_TRUE(std::any_of(std::begin(kKeys), std::end(kKeys), [name](const auto& key) {
      return key.name == name;
    })) << name;
  }
  return bytes;
}

TEST(ClassicEndToEnd, ApplicationTypedWithSynctermsKeysAt80x24IsSaved) {
  testing::ScratchDirectory directory;
  PtyTerminal terminal({.directory = directory.path(),
                        .arguments = {},
                        .size = {80, 24},
                        .as_cterm = true,
                        .environment = {{"TERM", "vt220"}}});
  ASSERT_TRUE(terminal.WaitFor("[CR] Chooses, [ESC] Exits.", 20s)) << terminal.ScreenText();
  for (const ScriptStep& step : kArtistApplication) {
    terminal.Type(SynctermBytes(step.keys));
    if (!step.shows.empty()) {
      ASSERT_TRUE(terminal.WaitFor(step.shows, 10s)) << step.keys << "\n" << terminal.ScreenText();
    }
  }
  EXPECT_EQ(terminal.WaitForExit(10s), 0);
  EXPECT_EQ(testing::ReadFile(directory.path() / "ZZ-OMNI.APP"),
            testing::ReadFile(fs::path(__FILE__).parent_path().parent_path() / "form" / "testdata" /
                              "artist_application.app"));
  // Once it has answered as CTerm, the terminal is sent the code page's bytes, never UTF-8.
  const std::string& output = terminal.output();
  const size_t classic = output.find("\x1b[?7l");
  ASSERT_NE(classic, std::string::npos);
  EXPECT_EQ(output.find("\xe2\x94", classic), std::string::npos);  // UTF-8 box drawing
  EXPECT_EQ(output.find("\x1b[?2026", classic), std::string::npos);
}

TEST(ClassicEndToEnd, DoorCallerWithoutAnsiIsToldSo) {
  testing::ScratchDirectory directory;
  const fs::path drop_file =
      fs::path(__FILE__).parent_path() / "door_testdata" / "ascii" / "door32.sys";
  PtyTerminal terminal({.directory = directory.path(),
                        .arguments = {"--door", drop_file.string()},
                        .size = {80, 24},
                        .as_cterm = false,
                        .environment = {{"TERM", "ansi"}}});
  EXPECT_EQ(terminal.WaitForExit(10s), 1);
  EXPECT_NE(terminal.ScreenText().find("needs an ANSI terminal"), std::string::npos)
      << terminal.ScreenText();
}

// A BBS that runs a door on a pseudo-terminal without setting its size: the program asks the
// terminal, and centres the screen in the size it answers.
TEST(ClassicEndToEnd, TerminalThatDoesNotTellItsSizeIsAsked) {
  testing::ScratchDirectory directory;
  PtyTerminal terminal({.directory = directory.path(),
                        .arguments = {},
                        .size = {80, 29},
                        .as_cterm = true,
                        .tell_size = false,
                        .environment = {{"TERM", "pc3"}}});
  ASSERT_TRUE(terminal.WaitFor("[CR] Chooses, [ESC] Exits.", 20s)) << terminal.ScreenText();
  EXPECT_NE(terminal.output().find("\x1b[6n"), std::string::npos);
  // The menu's title is on the screen's 15th row, two rows down in a terminal of 29.
  std::istringstream rows(terminal.ScreenText());
  std::string row;
  for (int i = 0; i <= 16; ++i) std::getline(rows, row);
  EXPECT_NE(row.find("m e m b e r s h i p"), std::string::npos) << terminal.ScreenText();
}

// As a door for a SyncTERM caller: the drop file's names are in the form's fields, and the
// caller's time shows in the session (37 minutes: no warning yet).
TEST(ClassicEndToEnd, DoorFillsInTheCallersNames) {
  testing::ScratchDirectory directory;
  const fs::path drop_file =
      fs::path(__FILE__).parent_path() / "door_testdata" / "lower" / "door32.sys";
  PtyTerminal terminal({.directory = directory.path(),
                        .arguments = {"--door", drop_file.string()},
                        .size = {80, 24},
                        .as_cterm = true,
                        .environment = {{"TERM", "pc3"}}});
  ASSERT_TRUE(terminal.WaitFor("[CR] Chooses, [ESC] Exits.", 20s)) << terminal.ScreenText();
  terminal.Type(SynctermBytes("{Enter}"));
  ASSERT_TRUE(terminal.WaitFor("Ansi Artist", 10s)) << terminal.ScreenText();
  terminal.Type(SynctermBytes("{Space}{Enter}"));
  ASSERT_TRUE(terminal.WaitFor("page 1 of 3", 10s)) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitFor("[Spectre", 5s)) << terminal.ScreenText();
  EXPECT_TRUE(terminal.WaitFor("[Anna Kowalski", 5s));
  EXPECT_EQ(terminal.ScreenText().find("Time is nearly up"), std::string::npos);
}

}  // namespace
}  // namespace omni
