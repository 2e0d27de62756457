#pragma once

#include <string>

#include "command_line/door_drop_file.h"
#include "frontends/terminal/terminal_options.h"
#include "platform/save_destination.h"
#include "record/application_record.h"

namespace omni {

// The caller's alias and real name in the Handle and Real Name answers, where those are empty
// (the applicant can change them), cut to what the fields hold.
void FillCallerNames(const DoorCaller& caller, ApplicationRecord& record);

// omniapp as a BBS door: the drop file at `drop_file` says who calls and for how long. A caller
// without ANSI is told so and the door ends; otherwise the form runs in the terminal with the
// caller's names filled in, ended by the minutes left (or the time limit asked for, whichever
// is sooner) and by an idle timeout (ten minutes unless `options` set one). Gives the exit status.
// Applications are saved to `destination`.
int RunDoor(const std::string& drop_file, SaveDestination& destination, TerminalOptions options,
            bool idle_timeout_set);

}  // namespace omni
