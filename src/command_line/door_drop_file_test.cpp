#include "command_line/door_drop_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace omni {
namespace {

const std::string kTestData =
    (std::filesystem::path(__FILE__).parent_path() / "door_testdata").string() + "/";

DoorCaller Read(const std::string& name) {
  auto result = ReadDropFile(kTestData + name);
  if (const auto* error = std::get_if<DropFileError>(&result)) {
    ADD_FAILURE() << name << ": " << error->message;
    return {};
  }
  return std::get<DoorCaller>(result);
}

// The drop files packages write, as their fixtures show: a lower-case door32.sys (Synchronet on
// Linux), one with comm type 2 and a socket handle that means nothing here, one of a caller
// without ANSI, and a DOOR.SYS.
TEST(DoorDropFile, ReadsWhatBbsPackagesWrite) {
  const struct {
    const char* file;
    const char* alias;
    const char* real_name;
    int minutes_left;
    bool ansi;
  } kCases[] = {
      {"lower/door32.sys", "Spectre", "Anna Kowalski", 37, true},
      {"upper/DOOR32.SYS", "Z-Man", "Joe Bloggs", 5, true},
      {"ascii/door32.sys", "plain", "Plain Caller", 60, false},
      {"doorsys/DOOR.SYS", "Ace", "Lee Ann Smith", 25, true},
  };
  for (const auto& c : kCases) {
    const DoorCaller caller = Read(c.file);
    EXPECT_EQ(caller.alias, c.alias) << c.file;
    EXPECT_EQ(caller.real_name, c.real_name) << c.file;
    EXPECT_EQ(caller.minutes_left, c.minutes_left) << c.file;
    EXPECT_EQ(caller.ansi, c.ansi) << c.file;
  }
}

TEST(DoorDropFile, FieldsThatSayNothing) {
  // Unix line ends, no minutes, blank names, a control character in a name.
  const auto result = ParseDropFile(
      "2\n5\n0\nBBS\n1\n\x07"
      "Ann\n \n10\nlots\n1\n1\n");
  ASSERT_TRUE(std::holds_alternative<DoorCaller>(result));
  const DoorCaller& caller = std::get<DoorCaller>(result);
  EXPECT_EQ(caller.real_name, "Ann");
  EXPECT_EQ(caller.alias, "");
  EXPECT_EQ(caller.minutes_left, std::nullopt);
  // DOOR.SYS with no graphics.
  std::string door_sys = "COM1:\n";
  for (int line = 2; line <= 31; ++line) door_sys += line == 20 ? "NG\n" : "x\n";
  EXPECT_FALSE(std::get<DoorCaller>(ParseDropFile(door_sys)).ansi);
}

TEST(DoorDropFile, RefusesWhatIsNoDropFile) {
  const struct {
    std::string_view text;
    const char* message;
  } kCases[] = {
      {"", "the drop file is empty"},
      {"0\n0\n38400\n", "a DOOR32.SYS file has 11 lines; this one has 3"},
      {"0\n0\n0\nB\n1\nA\nB\n1\n1\nANSI\n1\n",
       "line 10 of DOOR32.SYS (the emulation) is not a number"},
      {"COM0:\n1\n", "a DOOR.SYS file has at least 20 lines; this one has 2"},
  };
  for (const auto& c : kCases) {
    const auto result = ParseDropFile(c.text);
    ASSERT_TRUE(std::holds_alternative<DropFileError>(result)) << c.message;
    EXPECT_EQ(std::get<DropFileError>(result).message, c.message);
  }
  const auto missing = ReadDropFile(kTestData + "none/door32.sys");
  ASSERT_TRUE(std::holds_alternative<DropFileError>(missing));
  EXPECT_EQ(std::get<DropFileError>(missing).message,
            "cannot read the drop file " + kTestData + "none/door32.sys");
}

}  // namespace
}  // namespace omni
