/*
 * Parses omniapp's arguments with getopt_long against a table of option rules, each of which sets
 * fields of a CommandLine or returns a usage error. It then checks that the chosen options go
 * together and dispatches to help, version, a screen image, the key test, or the form in a window,
 * a terminal, over telnet or as a door. A usage error, from parsing or from combining, prints to
 * standard error and gives status 2. After any run, standard output is flushed, and a write that
 * failed turns the status into a failure.
 */
#include "command_line/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command_line/door_mode.h"
#include "command_line/show_image.h"
#include "frontends/telnet/run_over_telnet.h"
#include "frontends/terminal/keytest_screen.h"
#include "frontends/terminal/run_in_terminal.h"
#include "frontends/terminal/terminal_colour.h"
#include "frontends/window/run_in_window.h"
#include "platform/dos_prompt.h"
#include "shell/program_flow.h"
#include "spool/spool_directory.h"

namespace omni {
namespace {

// Dispatch prints this with fputs on the view's data, which works as a C string only because the
// view covers a whole string literal, ending in its null.
constexpr std::string_view kUsage =
    "Usage: omniapp [OPTION]...\n"
    "The OMNi membership application form, for an 80x25 (or 80x24) colour terminal or a window.\n"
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
    "  --profile NAME  how the terminal is drawn on: modern (UTF-8, every colour), classic\n"
    "                  (an ANSI-BBS terminal: code page 437, 16 colours) or auto (the\n"
    "                  default: classic for TERM=ansi, ansi-bbs, pcansi, pc3, syncterm...\n"
    "                  and for a terminal that answers as CTerm)\n"
    "  --idle-timeout MINUTES  end the session after MINUTES without a key, as a\n"
    "                  hang-up ends it, with a warning a minute before (0: never; the\n"
    "                  default is never, and 10 with --door)\n"
    "  --time-limit MINUTES  end the session after MINUTES, as a hang-up ends it, with a\n"
    "                  warning two minutes before\n"
    "  --door FILE     run as a BBS door: FILE is the BBS's DOOR32.SYS or DOOR.SYS drop\n"
    "                  file, whose caller's names fill the form and whose minutes left\n"
    "                  end the session\n"
    "  --spool DIR     save each application into the spool directory DIR (a maildir:\n"
    "                  written in DIR/tmp, then put in DIR/new under a name of its own)\n"
    "  --telnet        serve the telnet connection on standard input and output (as a\n"
    "                  systemd socket with Accept=yes starts a program)\n"
    "  --keytest       show the codes the program reads for each key pressed;\n"
    "                  Esc twice in a row leaves\n"
    "  --show-image N  print screen image N (0-15) in colour and exit\n"
    "  --png FILE      with --show-image: write the image as the VGA shows it to FILE,\n"
    "                  a 720x400 PNG\n"
    "  --help          display this help and exit\n"
    "  --version       output version information and exit\n";

// Every usage error ends the run with status 2, never starting the program, with the message after
// the program's name and a pointer to --help.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "omniapp: %s\nTry 'omniapp --help' for more information.\n",
               message.c_str());
  return 2;
}

// Accepts only a whole decimal from 1 to 16 with nothing after it: "3" gives 3, while "", "3x",
// "+3", "0" and "17" give nothing.
std::optional<int> ParseScale(std::string_view text) {
  int scale = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || scale < 1 ||
      scale > 16) {
    return std::nullopt;
  }
  return scale;
}

// A number of minutes, from 0 to a week's, in decimals ("10", "0.5").
std::optional<double> ParseMinutes(std::string_view text) {
  // A week is 10080 minutes.
  constexpr double kWeek = 7 * 24 * 60;
  double minutes = 0;
  // The fixed format takes decimals but no exponent, so "1e3" stops after "1" and is refused by
  // the end check; "-1" parses and is refused as below 0.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), minutes, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || minutes < 0 ||
      minutes > kWeek) {
    return std::nullopt;
  }
  return minutes;
}

// The minutes in nanoseconds; nothing for none.
std::optional<int64_t> MinutesNs(double minutes) {
  // Truncates toward zero: "0.5" gives half of kMinuteNs. Zero, or a fraction too small to reach a
  // nanosecond, gives nothing, which --idle-timeout stores as no timeout and --time-limit refuses.
  const auto ns = static_cast<int64_t>(minutes * static_cast<double>(SessionLimits::kMinuteNs));
  if (ns == 0) return std::nullopt;
  return ns;
}

// What the command line asks for.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool keytest = false;
  bool window = false;
  // Lets CombinationError refuse --scale, --aspect, --fullscreen or --vsync without --window;
  // --font does not set it, as --png also takes a font.
  bool window_option = false;  // an option that only the window takes
  std::optional<std::string> image, png;
  WindowOptions window_options;
  TerminalOptions terminal_options;
  // Set by --profile, --idle-timeout, --time-limit and --door, which CombinationError refuses
  // beside --window, --show-image or --keytest.
  bool terminal_option = false;  // an option that only the terminal takes
  // An explicit --idle-timeout 0 stores no timeout, the same as giving none, so this flag is what
  // lets RunDoor tell the two apart.
  bool idle_timeout_set = false;
  std::optional<std::string> door;
  std::optional<std::string> spool;
  bool telnet = false;
};

// One option: its long name, whether it takes a value, and what it sets; a non-empty result is
// the usage error its value makes.
struct OptionRule {
  const char* name;
  bool takes_value;
  // Captureless lambdas convert to this pointer, which lets the table be constexpr; the value is
  // getopt's optarg, so it has no use for options that take none.
  std::string (*apply)(CommandLine& line, const char* value);
};

// An option's index here is its getopt code less 256, so rules can be added or reordered freely.
// getopt_long also takes any unambiguous prefix of a name, such as --ver, and a repeated option
// applies again, the last value winning.
constexpr OptionRule kOptionRules[] = {
    {"help", false,
     [](CommandLine& line, const char*) { return (line.help = true, std::string()); }},
    {"version", false,
     [](CommandLine& line, const char*) { return (line.version = true, std::string()); }},
    {"keytest", false,
     [](CommandLine& line, const char*) { return (line.keytest = true, std::string()); }},
    {"show-image", true,
     [](CommandLine& line, const char* value) { return (line.image = value, std::string()); }},
    {"png", true,
     [](CommandLine& line, const char* value) { return (line.png = value, std::string()); }},
    {"window", false,
     [](CommandLine& line, const char*) { return (line.window = true, std::string()); }},
    {"scale", true,
     [](CommandLine& line, const char* value) {
       const std::optional<int> scale = ParseScale(value);
       // The value is quoted as given, so "--scale=x" is told "'x' is not a scale from 1 to 16".
       if (!scale) return std::string("'") + value + "' is not a scale from 1 to 16";
       line.window_options.scale = *scale;
       line.window_option = true;
       return std::string();
     }},
    {"aspect", false,
     [](CommandLine& line, const char*) {
       // The chained assignment sets both the window's option and the flag CombinationError
       // checks.
       line.window_options.aspect = line.window_option = true;
       return std::string();
     }},
    {"fullscreen", false,
     [](CommandLine& line, const char*) {
       line.window_options.fullscreen = line.window_option = true;
       return std::string();
     }},
    {"vsync", false,
     [](CommandLine& line, const char*) {
       line.window_options.vsync = line.window_option = true;
       return std::string();
     }},
    {"font", true,
     [](CommandLine& line, const char* value) {
       return (line.window_options.font = value, std::string());
     }},
    {"profile", true,
     [](CommandLine& line, const char* value) {
       // "auto" leaves the profile as TerminalOptions starts it, but still counts as a terminal
       // option.
       const std::string_view name = value;
       if (name == "classic") {
         line.terminal_options.profile = ProfileChoice::kClassic;
       } else if (name == "modern") {
         line.terminal_options.profile = ProfileChoice::kModern;
       } else if (name != "auto") {
         return std::string("'") + value + "' is no profile: classic, modern or auto";
       }
       line.terminal_option = true;
       return std::string();
     }},
    {"idle-timeout", true,
     [](CommandLine& line, const char* value) {
       const std::optional<double> minutes = ParseMinutes(value);
       if (!minutes) return std::string("'") + value + "' is not a number of minutes";
       line.terminal_options.limits.idle_timeout_ns = MinutesNs(*minutes);
       line.terminal_option = line.idle_timeout_set = true;
       return std::string();
     }},
    {"time-limit", true,
     [](CommandLine& line, const char* value) {
       const std::optional<double> minutes = ParseMinutes(value);
       // MinutesNs gives nothing for 0, so "0" is refused here rather than taken as no limit.
       if (!minutes || !MinutesNs(*minutes)) {
         return std::string("'") + value + "' is not a number of minutes above 0";
       }
       line.terminal_options.limits.time_limit_ns = MinutesNs(*minutes);
       line.terminal_option = true;
       return std::string();
     }},
    {"door", true,
     [](CommandLine& line, const char* value) {
       line.door = value;
       line.terminal_option = true;
       return std::string();
     }},
    {"spool", true,
     [](CommandLine& line, const char* value) { return (line.spool = value, std::string()); }},
    {"telnet", false,
     [](CommandLine& line, const char*) { return (line.telnet = true, std::string()); }},
};

// The command line's options by the rules above, or the usage error that stops it.
std::variant<CommandLine, std::string> ParseCommandLine(std::span<char*> arguments) {
  std::vector<option> options;
  for (std::size_t i = 0; i < std::size(kOptionRules); ++i) {
    // Codes start at 256 so that none can equal ':', '?' or any character getopt_long returns for
    // a short option.
    options.push_back({kOptionRules[i].name,
                       kOptionRules[i].takes_value ? required_argument : no_argument, nullptr,
                       static_cast<int>(256 + i)});
  }
  // getopt_long finds the end of the table by this all-zero entry.
  options.push_back({nullptr, 0, nullptr, 0});

  CommandLine line;
  optind = 0;  // start afresh: the command line may be parsed more than once in a process
  opterr = 0;  // errors are reported below, in the program's words; ":" tells a missing value
  const int argc = static_cast<int>(arguments.size());
  int code;
  // The option string names no short options, so any "-x" comes back as '?' and is reported as
  // unrecognized; the leading ':' makes a missing value come back as ':' instead.
  while ((code = getopt_long(argc, arguments.data(), ":", options.data(), nullptr)) != -1) {
    // getopt_long has already moved optind past the option, so the option itself is one back.
    if (code == ':') return std::string("option '") + arguments[optind - 1] + "' needs a value";
    if (code < 256) return std::string("unrecognized option '") + arguments[optind - 1] + "'";
    // optarg is the value from either "--name value" or "--name=value".
    std::string error = kOptionRules[code - 256].apply(line, optarg);
    if (!error.empty()) return error;
  }
  // GNU getopt_long moves operands after the options, so "--window extra" leaves "extra" at
  // optind, and the first such operand is named.
  if (optind < argc) return std::string("unrecognized argument '") + arguments[optind] + "'";
  return line;
}

// The usage error of options that do not go together; empty when they do.
std::string CombinationError(const CommandLine& line) {
  // Each of the three adds 0 or 1, so any two of them make 2.
  if ((line.keytest + line.image.has_value() + line.window) > 1) {
    return "--window, --keytest and --show-image cannot be combined";
  }
  if (line.window_option && !line.window) {
    return "--scale, --aspect, --fullscreen and --vsync need --window";
  }
  // The tests run in order and the first failing one is reported: "--png x.png --font f" is told
  // about --png, not --font.
  if (line.png && !line.image) return "--png needs --show-image";
  if (line.terminal_option && (line.window || line.image || line.keytest)) {
    return "--profile, --idle-timeout, --time-limit and --door are for the form in the terminal";
  }
  if (line.telnet && (line.window || line.keytest || line.image || line.door)) {
    return "--telnet cannot be combined with --window, --keytest, --show-image or --door";
  }
  if (line.spool && (line.keytest || line.image)) return "--spool needs the application form";
  // An empty font, as from "--font=", counts as no font and passes.
  if (!line.window_options.font.empty() && !line.window && !line.png) {
    return "--font needs --window or --png";
  }
  return {};
}

// The application form on the front-end the command line names, saving where it says: into
// the spool directory of --spool, or the current directory, as DOS saved.
int RunForm(const CommandLine& line) {
  // Both destinations outlive every use of the reference below, for the whole run.
  CurrentDirectory current_directory;
  std::unique_ptr<SpoolDirectory> spool;
  if (line.spool) {
    auto opened = SpoolDirectory::Open(*line.spool);
    if (const auto* error = std::get_if<FileError>(&opened)) {
      // The reason names the failing place, as in "spool directory DIR/tmp: No such file or
      // directory".
      std::fprintf(stderr, "omniapp: cannot save into the %s\n", error->reason.c_str());
      return 1;
    }
    spool = std::move(std::get<std::unique_ptr<SpoolDirectory>>(opened));
  }
  // The cast gives both arms of the conditional the same type, a SaveDestination reference.
  SaveDestination& destination = spool ? *spool : static_cast<SaveDestination&>(current_directory);
  if (line.door) {
    // A door takes the place of every other front-end; CombinationError has already refused --door
    // with --window or --telnet.
    return RunDoor(*line.door, destination, line.terminal_options, line.idle_timeout_set);
  }
  auto run_omniapp = [&destination](FrontEnd& front_end) {
    RunOmniAppSession(front_end, destination);
  };
  if (line.window) return RunInWindow(line.window_options, run_omniapp);
  if (line.telnet) {
    // The telnet server is handed the whole terminal run as a callable, capturing the form's
    // runner and options by reference.
    return RunOverTelnet([&] { return RunInTerminal(run_omniapp, line.terminal_options); });
  }
  return RunInTerminal(run_omniapp, line.terminal_options);
}

// Does what the command line asks and gives the exit status.
int Dispatch(const CommandLine& line) {
  // --help is answered before --version and everything else.
  if (line.help) {
    std::fputs(kUsage.data(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("omniapp %s\n", OMNIAPP_VERSION);
    return 0;
  }
  if (line.image) {
    if (line.png) return SaveScreenImagePng(*line.image, *line.png, line.window_options.font);
    // ShowImageCommand takes an argv-like span; the mutable copy gives it one char* operand that
    // lives until the call returns.
    std::string image = *line.image;
    char* operand = image.data();
    return ShowImageCommand(std::span<char*>(&operand, 1),
                            DetectColourDepth(std::getenv("COLORTERM"), std::getenv("TERM")));
  }
  if (line.keytest) {
    // The key test runs on a real clock, from a machine powered on to the DOS prompt, rather than
    // in a form session.
    return RunInTerminal([](FrontEnd& front_end) {
      Pc pc(Clock::Mode::kReal, front_end);
      PowerOnToDosPrompt(pc);
      RunKeyTest(pc);
    });
  }
  return RunForm(line);
}

int RunOptions(std::span<char*> arguments) {
  auto parsed = ParseCommandLine(arguments);
  if (auto* error = std::get_if<std::string>(&parsed)) return UsageError(*error);
  const CommandLine& line = std::get<CommandLine>(parsed);
  // --help and --version answer whatever else is asked, as GNU tools do.
  if (!line.help && !line.version) {
    if (std::string error = CombinationError(line); !error.empty()) return UsageError(error);
  }
  return Dispatch(line);
}

}  // namespace

int RunCommandLine(std::span<char*> arguments) {
  // Cleared so that a nonzero errno after the run comes from this run, and is taken as the write
  // error's reason.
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
  // A run that had succeeded becomes status 1; one that already failed keeps its own status, so a
  // usage error stays 2.
  return status == 0 ? 1 : status;
}

}  // namespace omni
