/*
 * Runs RunCommandLine in this process with argument lists, checking that each usage error gives
 * status 2 with its message and the pointer to --help on standard error, that an unusable spool
 * directory gives 1, and that option values work in either form and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "testing/pc/png_reader.h"
#include "testing/pc/scratch_directory.h"

namespace omni {
namespace {

// Prepends the program's name as argv[0] and ends argv with a null, as getopt expects, though the
// span leaves the null out; the strings stay alive in this frame for the whole call.
int RunWith(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "omniapp");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return RunCommandLine(std::span<char*>(argv.data(), argv.size() - 1));
}

TEST(CommandLineOptions, UsageErrorsNameTheProblemAndPointToHelp) {
  struct Case {
    std::vector<std::string> arguments;
    const char* said;
  };
  // Each expected text is a substring of the message, so "need --window" stands for the whole
  // sentence.
  const Case kCases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--scale"}, "option '--scale' needs a value"},
      {{"--window", "--scale", "0"}, "'0' is not a scale from 1 to 16"},
      {{"--window", "--scale=x"}, "'x' is not a scale"},
      {{"--aspect"}, "need --window"},
      {{"--fullscreen"}, "need --window"},
      {{"--png", "x.png"}, "--png needs --show-image"},
      {{"--font", "x.ttf"}, "--font needs --window or --png"},
      {{"--window", "--keytest"}, "cannot be combined"},
      {{"--window", "extra"}, "unrecognized argument 'extra'"},
      {{"--telnet", "--window"}, "--telnet cannot be combined"},
      {{"--spool", "dir", "--keytest"}, "--spool needs the application form"},
      {{"--idle-timeout", "ten"}, "'ten' is not a number of minutes"},
      {{"--idle-timeout", "-1"}, "'-1' is not a number of minutes"},
      {{"--time-limit", "0"}, "'0' is not a number of minutes above 0"},
  };
  for (const Case& c : kCases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunWith(c.arguments), 2) << c.said;
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_NE(error.find("Try 'omniapp --help'"), std::string::npos) << error;
  }
}

TEST(CommandLineOptions, ASpoolThatCannotTakeFilesStopsTheRunBeforeItStarts) {
  const testing::ScratchDirectory scratch;
  ::testing::internal::CaptureStderr();
  // A spool that cannot be opened is a run-time failure, status 1, not a usage error; the message
  // names DIR/tmp, the first place written.
  EXPECT_EQ(RunWith({"--spool", (scratch.path() / "missing").string()}), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "omniapp: cannot save into the spool directory " +
                (scratch.path() / "missing" / "tmp").string() + ": No such file or directory"),
            std::string::npos);
}

TEST(CommandLineOptions, OptionsTakeTheirValuesInEitherFormAndAnyOrder) {
  const testing::ScratchDirectory scratch;
  const std::string first = scratch.path() / "first.png";
  const std::string second = scratch.path() / "second.png";
  // Both forms, in either order, must write byte-identical PNGs of image 5.
  EXPECT_EQ(RunWith({"--show-image", "5", "--png", first}), 0);
  EXPECT_EQ(RunWith({"--png=" + second, "--show-image=5"}), 0);
  const std::string png = testing::ReadFile(first);
  EXPECT_TRUE(testing::DecodePng(png));
  EXPECT_EQ(testing::ReadFile(second), png);
}

}  // namespace
}  // namespace omni
