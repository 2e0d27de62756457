// The manual page documents exactly the options that --help lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace omni {
namespace {

using Options = std::set<std::string>;

// Every option that starts a line of the help, as "  --name ...".
Options HelpOptions(const std::string& help) {
  // Anchored at exactly two spaces, so an option named later in a description, or on a
  // continuation line indented deeper, does not match; the group keeps only the name, so "--scale
  // N" gives "--scale".
  static const std::regex kOption(R"(^  (--[a-z][a-z-]*))");
  Options options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, kOption)) options.insert(match[1]);
  }
  return options;
}

// Every option that a term of the manual page's OPTIONS section names, as "*--name*".
Options ManualOptions(const std::string& manual) {
  // Only a line beginning with *--name* is a term: *--scale* inside a description line does not
  // match, and an argument such as _N_ after the closing asterisk is left out.
  static const std::regex kTerm(R"(^\*(--[a-z][a-z-]*)\*)");
  Options options;
  bool in_options = false;
  std::istringstream lines(manual);
  for (std::string line; std::getline(lines, line);) {
    // Each "# " heading opens or closes the section, so in_options stays true only from "#
    // OPTIONS" up to the next such heading.
    if (line.starts_with("# ")) in_options = line == "# OPTIONS";
    std::smatch match;
    if (in_options && std::regex_search(line, match, kTerm)) options.insert(match[1]);
  }
  return options;
}

std::string ProgramOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  // Reads until fread gives 0, at the end of the program's output or on a read error.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // pclose gives the command's wait status, which is 0 only when the shell ran it and it exited
  // with 0.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  // A file that cannot be opened fails the test but still gives an empty text, so the comparison
  // runs and reports as well.
  EXPECT_TRUE(file) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ManualPageTest, ListsTheOptionsOfTheHelp) {
  const Options help = HelpOptions(ProgramOutput(std::string(OMNIAPP_BINARY) + " --help"));
  const Options manual = ManualOptions(FileText(OMNIAPP_MANUAL_SOURCE));
  // Without these three, a help that the regex stopped reading could pass as an empty set equal to
  // an empty manual list.
  EXPECT_THAT(help, testing::IsSupersetOf({"--help", "--version", "--keytest"}));
  EXPECT_EQ(help, manual);
}

TEST(ManualPageTest, OptionListsAreReadFromTheirOwnPlacesOnly) {
  // Options mentioned in descriptions or other sections are not option entries.
  EXPECT_EQ(HelpOptions("Usage: omniapp [OPTION]\n"
                        "  --window        run in a window\n"
                        "  --scale N       with --window: N pixels\n"
                        "                  (--aspect stretches)\n"),
            (Options{"--window", "--scale"}));
  // *--keytest* is under DESCRIPTION, *--scale* sits inside a description line and *--help* is
  // under KEYS, so only *--window* and *--show-image* count.
  EXPECT_EQ(ManualOptions("# DESCRIPTION\n\n*--keytest* shows keys\n\n"
                          "# OPTIONS\n\n*--window*\n\tRun in a window; see *--scale*.\n\n"
                          "*--show-image* _N_\n\tPrint an image.\n\n"
                          "# KEYS\n\n*--help*\n"),
            (Options{"--window", "--show-image"}));
}

}  // namespace
}  // namespace omni
