/*
 * Parses the command line with getopt_long and starts the chosen mode: the form in the terminal, a
 * key test, a window, or printing or saving a screen image. RunOptions gathers every option first
 * and only then checks them against each other, so a conflict is reported whatever the order on
 * the line, and --help and --version take precedence over those combination checks. RunCommandLine
 * wraps it and turns a failed write to standard output into a failing exit status.
 */
#include "shell/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/keytest_screen.h"
#include "platform/terminal/run_in_terminal.h"
#include "platform/terminal/terminal_colour.h"
#include "platform/window/run_in_window.h"
#include "shell/program_flow.h"
#include "shell/show_image.h"

namespace omni {
namespace {

constexpr std::string_view kUsage =
    "Usage: omniapp [OPTION]...\n"
    "The OMNi membership application form, for an 80x25 colour terminal or a window.\n"
    "\n"
    "With no option, runs the application form in the terminal.\n"
    "\n"
    "  --window        run in a window of its own, showing the VGA dot for dot\n"
    "  --scale N       with --window: N window pixels for each VGA dot (default: the\n"
    "                  largest that fits the screen)\n"
    "  --aspect        with --window: stretch the picture to 4:3, as a VGA monitor did\n"
    "  --fullscreen    with --window: start full screen (Alt+Enter switches)\n"
    "  --vsync         with --window: draw with the graphics card, in step with the\n"
    "                  display's refresh (no tearing, but several times the memory)\n"
    "  --font FILE     the 8x16 pixel font for --window and --png (default: the IBM VGA\n"
    "                  font of the fonts-pc package)\n"
    "  --keytest       show the codes the program reads for each key pressed;\n"
    "                  Esc twice in a row leaves\n"
    "  --show-image N  print screen image N (0-15) in colour and exit\n"
    "  --png FILE      with --show-image: write the image as the VGA shows it to FILE,\n"
    "                  a 720x400 PNG\n"
    "  --help          display this help and exit\n"
    "  --version       output version information and exit\n";

// Every usage problem ends with status 2, and callers return this result directly.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "omniapp: %s\nTry 'omniapp --help' for more information.\n",
               message.c_str());
  return 2;
}

// Accepts only whole decimal text from 1 to 16; '0', '17', ' 2' and '2x' give nullopt.
std::optional<int> ParseScale(std::string_view text) {
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || scale < 1 ||
      scale > 16) {
    return std::nullopt;
  }
  return scale;
}

// Codes start at 256 so that none can equal a character getopt_long returns, such as ':' or '?'.
enum Option : int {
  kHelp = 256,
  kVersion,
  kKeytest,
  kShowImage,
  kPng,
  kWindow,
  kScale,
  kAspect,
  kFullscreen,
  kVsync,
  kFont
};

int RunOptions(std::span<char*> arguments) {
  // There are no short options; each long option returns its Option code, and the all-null entry
  // ends the table as getopt_long requires.
  static const option kOptions[] = {{"help", no_argument, nullptr, kHelp},
                                    {"version", no_argument, nullptr, kVersion},
                                    {"keytest", no_argument, nullptr, kKeytest},
                                    {"show-image", required_argument, nullptr, kShowImage},
                                    {"png", required_argument, nullptr, kPng},
                                    {"window", no_argument, nullptr, kWindow},
                                    {"scale", required_argument, nullptr, kScale},
                                    {"aspect", no_argument, nullptr, kAspect},
                                    {"fullscreen", no_argument, nullptr, kFullscreen},
                                    {"vsync", no_argument, nullptr, kVsync},
                                    {"font", required_argument, nullptr, kFont},
                                    {nullptr, 0, nullptr, 0}};
  // window_option records that a window-only setting was given, so that setting can be refused
  // after parsing if --window is absent.
  bool help = false, version = false, keytest = false, window = false, window_option = false;
  std::optional<std::string> image, png;
  WindowOptions window_options;

  optind = 0;  // start afresh: the command line may be parsed more than once in a process
  opterr = 0;  // errors are reported below, in the program's words; ":" tells a missing value
  const int argc = static_cast<int>(arguments.size());
  int code;
  while ((code = getopt_long(argc, arguments.data(), ":", kOptions, nullptr)) != -1) {
    switch (code) {
      case kHelp:
        help = true;
        break;
      case kVersion:
        version = true;
        break;
      case kKeytest:
        keytest = true;
        break;
      case kShowImage:
        image = optarg;
        break;
      case kPng:
        png = optarg;
        break;
      case kWindow:
        window = true;
        break;
      // A bad scale is reported at once, before any --help later on the line is considered.
      case kScale: {
        const std::optional<int> scale = ParseScale(optarg);
        if (!scale) return UsageError(std::string("'") + optarg + "' is not a scale from 1 to 16");
        window_options.scale = *scale;
        window_option = true;
        break;
      }
      case kAspect:
        window_options.aspect = window_option = true;
        break;
      case kFullscreen:
        window_options.fullscreen = window_option = true;
        break;
      case kVsync:
        window_options.vsync = window_option = true;
        break;
      case kFont:
        window_options.font = optarg;
        break;
      case ':':
        // getopt_long has already moved optind past the option that failed, so optind - 1 names
        // it.
        return UsageError(std::string("option '") + arguments[optind - 1] + "' needs a value");
      default:
        return UsageError(std::string("unrecognized option '") + arguments[optind - 1] + "'");
    }
  }
  // Any argument left over after the options is refused, because the program takes no operands.
  if (optind < argc) {
    return UsageError(std::string("unrecognized argument '") + arguments[optind] + "'");
  }

  if (help) {
    std::fputs(kUsage.data(), stdout);
    return 0;
  }
  if (version) {
    std::printf("omniapp %s\n", OMNIAPP_VERSION);
    return 0;
  }
  // The flags add as integers: --keytest with --show-image 3 sums to 2 and is refused, while any
  // one of them alone sums to 1.
  if ((keytest + image.has_value() + window) > 1) {
    return UsageError("--window, --keytest and --show-image cannot be combined");
  }
  if (window_option && !window)
    return UsageError("--scale, --aspect, --fullscreen and --vsync need --window");
  if (png && !image) return UsageError("--png needs --show-image");
  // Only the window and the PNG writer use the font, so --font on its own or with --keytest is an
  // error.
  if (!window_options.font.empty() && !window && !png) {
    return UsageError("--font needs --window or --png");
  }
  if (image) {
    if (png) return SaveScreenImagePng(*image, *png, window_options.font);
    // ShowImageCommand takes its operands as a span of char*, so the image text is passed as a
    // one-element span over its own buffer.
    char* operand = image->data();
    return ShowImageCommand(std::span<char*>(&operand, 1),
                            DetectColourDepth(std::getenv("COLORTERM"), std::getenv("TERM")));
  }
  if (keytest) return RunInTerminal(RunKeyTest);
  if (window) return RunInWindow(window_options, RunOmniApp);
  return RunInTerminal(RunOmniApp);
}

}  // namespace

int RunCommandLine(std::span<char*> arguments) {
  // Cleared so that a nonzero errno below can only have been set during this run.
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
  // A run that otherwise succeeded becomes status 1, while a usage error's 2 or any other failure
  // code is kept.
  return status == 0 ? 1 : status;
}

}  // namespace omni
