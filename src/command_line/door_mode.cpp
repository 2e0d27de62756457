#include "command_line/door_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "frontends/terminal/run_in_terminal.h"
#include "shell/program_flow.h"

namespace omni {
namespace {

// What the Handle and Real Name fields take.
constexpr size_t kNameFieldLength = 50;
constexpr int64_t kDoorIdleTimeoutNs = 10 * SessionLimits::kMinuteNs;

// Said to a caller whose terminal shows no ANSI, in plain text, CR LF as a BBS's terminal needs.
constexpr std::string_view kNeedsAnsi =
    "\r\nomniapp, the OMNi membership application, needs an ANSI terminal (ANSI-BBS, as\r\n"
    "SyncTERM and NetRunner are). Set your terminal to ANSI and open this door again.\r\n\r\n";
constexpr std::string_view kNoTimeLeft = "\r\nYou have no time left for omniapp on this call.\r\n";

void Say(std::string_view text) {
  if (write(STDOUT_FILENO, text.data(), text.size()) < 0) return;  // the caller has gone
}

void FillName(Answer& answer, std::string_view name) {
  if (answer.empty()) answer = name.substr(0, std::min(name.size(), kNameFieldLength));
}

}  // namespace

void FillCallerNames(const DoorCaller& caller, ApplicationRecord& record) {
  FillName(record.handle, caller.alias);
  FillName(record.real_name, caller.real_name);
}

int RunDoor(const std::string& drop_file, SaveDestination& destination, TerminalOptions options,
            bool idle_timeout_set) {
  const auto read = ReadDropFile(drop_file);
  if (const auto* error = std::get_if<DropFileError>(&read)) {
    std::fprintf(stderr, "omniapp: %s: %s\n", drop_file.c_str(), error->message.c_str());
    return 1;
  }
  const DoorCaller& caller = std::get<DoorCaller>(read);
  if (!caller.ansi) {
    Say(kNeedsAnsi);
    return 1;
  }
  if (caller.minutes_left) {
    if (*caller.minutes_left <= 0) {
      Say(kNoTimeLeft);
      return 1;
    }
    const int64_t left_ns = *caller.minutes_left * SessionLimits::kMinuteNs;
    options.limits.time_limit_ns =
        std::min(options.limits.time_limit_ns.value_or(left_ns), left_ns);
  }
  if (!idle_timeout_set) options.limits.idle_timeout_ns = kDoorIdleTimeoutNs;
  // A BBS that says nothing of its caller's terminal runs its doors for ANSI-BBS ones.
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') setenv("TERM", "ansi-bbs", 1);
  return RunInTerminal(
      [&caller, &destination](FrontEnd& front_end) {
        RunOmniAppSession(front_end, destination, [&caller](ApplicationRecord& record) {
          FillCallerNames(caller, record);
        });
      },
      options);
}

}  // namespace omni
