#pragma once

#include <string>
#include <string_view>

namespace omni {

// The unique part of a delivery's name, as maildir makes it: the time in seconds and
// microseconds, the process id, 64 random bits from the kernel, and the host's name
// ("1765617654.M123456P4242R9f86d081884c7d65.group-host"). Two runs get the same one only if they
// share a host, a process id and a microsecond, and draw the same random bits.
std::string UniqueDeliveryStem();

// `text` made safe in a maildir file name: "/" would lead out of the directory and ":" starts
// the flags a mail reader adds, so they are written as maildir writes them, "\057" and "\072".
std::string EscapedForMaildir(std::string_view text);

}  // namespace omni
