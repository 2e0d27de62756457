#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace omni {

// What a BBS tells a door about its caller, from a DOOR32.SYS or DOOR.SYS drop file. The comm
// type and socket handle are not read: a door on a pseudo-terminal talks through its standard
// input and output whatever they say, and some packages write a socket handle that means nothing.
struct DoorCaller {
  std::string alias;      // the caller's handle on the BBS; empty when the file has none
  std::string real_name;  // empty when the file has none
  std::optional<int> minutes_left;
  bool ansi = true;  // false: the caller's terminal shows plain text only (ASCII emulation)
};

// Why a drop file could not be read, as a sentence for the caller's sysop.
struct DropFileError {
  std::string message;
};

// Reads the drop file's text: DOOR.SYS when its first line names a port ("COM0:", "COM1:"),
// DOOR32.SYS otherwise.
std::variant<DoorCaller, DropFileError> ParseDropFile(std::string_view text);

// Reads and parses the drop file at `path`.
std::variant<DoorCaller, DropFileError> ReadDropFile(const std::string& path);

}  // namespace omni
