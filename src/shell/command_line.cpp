#include "shell/command_line.h"

#include <cstdio>
#include <string_view>

#include "platform/terminal/keytest_screen.h"
#include "platform/terminal/run_in_terminal.h"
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

}  // namespace

int RunCommandLine(std::span<char*> arguments) {
  if (arguments.size() > 1 && std::string_view(arguments[1]) == "--show-image") {
    return ShowImageCommand(arguments.subspan(2));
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

}  // namespace omni
