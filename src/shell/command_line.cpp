#include "shell/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/terminal/keytest_screen.h"
#include "platform/terminal/run_in_terminal.h"
#include "platform/terminal/terminal_colour.h"
#include "shell/program_flow.h"
#include "shell/show_image.h"

namespace omni {
namespace {

constexpr std::string_view kUsage =
    "Usage: omniapp [OPTION]\n"
    "The OMNi membership application form, for an 80x25 colour terminal.\n"
    "\n"
    "With no option, runs the application form.\n"
    "\n"
    "  --keytest   show the codes the program reads for each key pressed;\n"
    "              Esc twice in a row leaves\n"
    "  --help      display this help and exit\n"
    "  --version   output version information and exit\n"
    "  --show-image N  print screen image N (0-15) in colour and exit\n";

int RunOptions(std::span<char*> arguments) {
  if (arguments.size() > 1 && std::string_view(arguments[1]) == "--show-image") {
    return ShowImageCommand(arguments.subspan(2),
                            DetectColourDepth(std::getenv("COLORTERM"), std::getenv("TERM")));
  }
  if (arguments.size() == 2) {
    const std::string_view option = arguments[1];
    if (option == "--help") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    if (option == "--keytest") return RunInTerminal(RunKeyTest);
    if (option == "--version") {
      std::printf("omniapp %s\n", OMNIAPP_VERSION);
      return 0;
    }
  }
  if (arguments.size() > 1) {
    std::fprintf(stderr, "omniapp: unrecognized argument '%s'\n%s", arguments[1], kUsage.data());
    return 2;
  }
  return RunInTerminal(RunOmniApp);
}

}  // namespace

int RunCommandLine(std::span<char*> arguments) {
  errno = 0;
  const int status = RunOptions(arguments);
  // Output that could not be written (a full disk, a closed pipe) makes the run a failure, as
  // it does for GNU tools: the user must not take a cut-off text for the whole. The reason is
  // the failed write's, whether it was the last flush or an earlier write.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  if (errno != 0) {
    std::fprintf(stderr, "omniapp: write error: %s\n", std::strerror(errno));
  } else {
    std::fputs("omniapp: write error\n", stderr);
  }
  return status == 0 ? 1 : status;
}

}  // namespace omni
