/*
 * Runs the built program in a tmux pane through a generated shell script and reads back the files
 * that script leaves. ProgramScript writes run.sh, whose lines record the program's pid and exit
 * status in the scratch directory; ProgramPid and WaitForFile read them, so a test starts the
 * script in a pane first and then polls for them.
 */
#include "testing/terminal/terminal_program_fixture.h"

#include <fstream>
#include <string>
#include <thread>

namespace omni::testing {

namespace fs = std::filesystem;

void TerminalProgramTest::SetUp() {
  // ASSERT makes a missing tmux or binary fail the test rather than skip it.
  ASSERT_TRUE(TmuxInstalled()) << "the terminal tests need tmux";
  ASSERT_TRUE(fs::exists(OMNIAPP_BINARY)) << OMNIAPP_BINARY << " is not built";
}

std::string TerminalProgramTest::Program() {
  return ShellQuoted(OMNIAPP_BINARY);
}

std::string TerminalProgramTest::InDirectory(std::string_view name) const {
  return ShellQuoted((directory() / name).string());
}

std::string TerminalProgramTest::ProgramScript(std::string_view arguments, std::string_view before,
                                               std::string_view after) const {
  const fs::path script = directory() / "run.sh";
  // The inner sh writes its own pid to program-pid and then execs the program in its place, so
  // that pid is the program's; $0 is the program and $@ its arguments. The final exec sleep 60
  // keeps the pane open after the program ends.
  std::ofstream(script) << "cd " << ShellQuoted(directory().string()) << "\n"
                        << before << "\n"
                        << "sh -c 'echo $$ > program-pid; exec \"$0\" \"$@\"' " << Program() << ' '
                        << arguments << "\n"
                        << "echo $? > exit-code\n"
                        << after << "\n"
                        << "exec sleep 60\n";
  return "sh " + ShellQuoted(script.string());
}

pid_t TerminalProgramTest::ProgramPid() const {
  pid_t pid = 0;
  // A missing or empty file makes the read fail, and 0 is returned.
  std::ifstream(directory() / "program-pid") >> pid;
  return pid;
}

std::string TerminalProgramTest::WaitForFile(std::string_view name,
                                             std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The shell writes each of its files as one line: complete once it ends in a line feed.
    std::string text = ReadFile(directory() / name);
    // A partly written file has no final line feed yet, so it is read again until it has one.
    if (text.ends_with('\n')) return text;
    if (std::chrono::steady_clock::now() > deadline) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace omni::testing
