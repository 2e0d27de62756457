#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "testing/pc/scratch_directory.h"
#include "testing/terminal/tmux_pane.h"

namespace omni::testing {

// Tests of the built program in a real terminal, an 80x25 tmux pane. Each test gets a scratch
// directory (the tmux server's socket, the scripts the pane runs and the files they leave). tmux
// and the program are required: without either the test fails, it never skips.
class TerminalProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // The built program's path, quoted for sh.
  static std::string Program();
  const std::filesystem::path& directory() const { return scratch_.path(); }
  // A file of the scratch directory, its path quoted for sh.
  std::string InDirectory(std::string_view name) const;

  // Writes a script into the scratch directory that, run in the directory, does `before`, runs
  // the program with `arguments` (its process id in "program-pid"), writes its exit status to
  // "exit-code", does `after`, then keeps the pane open; gives the command that runs it.
  std::string ProgramScript(std::string_view arguments, std::string_view before = "",
                            std::string_view after = "") const;
  // The program's process id, once the script has started it (0 before).
  pid_t ProgramPid() const;
  // Waits until the script has written the file (a line) and gives its bytes ("" after
  // `timeout`).
  std::string WaitForFile(std::string_view name, std::chrono::milliseconds timeout) const;

 private:
  ScratchDirectory scratch_;
};

}  // namespace omni::testing
