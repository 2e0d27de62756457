#include "command_line/door_drop_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace omni {
namespace {

// DOOR32.SYS: comm type, handle, baud rate, BBS name, user number, real name, alias, security
// level, minutes left, emulation (0 ASCII, 1 ANSI, 2 Avatar, 3 RIP, 4 Max), node.
constexpr size_t kDoor32Lines = 11;
constexpr size_t kDoor32RealName = 6, kDoor32Alias = 7, kDoor32MinutesLeft = 9,
                 kDoor32Emulation = 10;
// DOOR.SYS: 52 lines; the caller's name on line 10, minutes left on 19, GR (ANSI) or NG (none)
// on 20, the alias on 36. Older packages wrote only the first 31.
constexpr size_t kDoorSysLeastLines = 20;
constexpr size_t kDoorSysName = 10, kDoorSysMinutesLeft = 19, kDoorSysGraphics = 20,
                 kDoorSysAlias = 36;

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(Trimmed(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The 1-based line `number`, empty when the file is shorter.
std::string_view Line(const std::vector<std::string_view>& lines, size_t number) {
  return number <= lines.size() ? lines[number - 1] : std::string_view();
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A name as the form can hold it: control characters dropped (a drop file is a BBS's text, in
// the caller's code page).
std::string Name(std::string_view text) {
  std::string name;
  std::copy_if(text.begin(), text.end(), std::back_inserter(name),
               [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
  return name;
}

bool NamesAPort(std::string_view line) {
  if (line.size() < 4) return false;
  std::string upper(line.substr(0, 3));
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return static_cast<char>(c & ~0x20); });
  return upper == "COM" && line[3] >= '0' && line[3] <= '9';
}

std::variant<DoorCaller, DropFileError> ParseDoor32(const std::vector<std::string_view>& lines) {
  if (lines.size() < kDoor32Lines) {
    return DropFileError{"a DOOR32.SYS file has 11 lines; this one has " +
                         std::to_string(lines.size())};
  }
  const std::optional<int> emulation = Number(Line(lines, kDoor32Emulation));
  if (!emulation || *emulation < 0) {
    return DropFileError{"line 10 of DOOR32.SYS (the emulation) is not a number"};
  }
  DoorCaller caller;
  caller.real_name = Name(Line(lines, kDoor32RealName));
  caller.alias = Name(Line(lines, kDoor32Alias));
  caller.minutes_left = Number(Line(lines, kDoor32MinutesLeft));
  caller.ansi = *emulation != 0;
  return caller;
}

std::variant<DoorCaller, DropFileError> ParseDoorSys(const std::vector<std::string_view>& lines) {
  if (lines.size() < kDoorSysLeastLines) {
    return DropFileError{"a DOOR.SYS file has at least 20 lines; this one has " +
                         std::to_string(lines.size())};
  }
  DoorCaller caller;
  caller.real_name = Name(Line(lines, kDoorSysName));
  caller.alias = Name(Line(lines, kDoorSysAlias));
  caller.minutes_left = Number(Line(lines, kDoorSysMinutesLeft));
  const std::string_view graphics = Line(lines, kDoorSysGraphics);
  caller.ansi = graphics == "GR" || graphics == "gr";
  return caller;
}

}  // namespace

std::variant<DoorCaller, DropFileError> ParseDropFile(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty()) return DropFileError{"the drop file is empty"};
  return NamesAPort(lines.front()) ? ParseDoorSys(lines) : ParseDoor32(lines);
}

std::variant<DoorCaller, DropFileError> ReadDropFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return DropFileError{"cannot read the drop file " + path};
  std::ostringstream text;
  text << file.rdbuf();
  return ParseDropFile(text.str());
}

}  // namespace omni
