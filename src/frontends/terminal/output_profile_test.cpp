/*
 * Checks TERM recognition, including prefix variants, near misses such as "pc" and "ansi-mono-x",
 * empty and null names, and that an explicit profile choice overrides TERM.
 */
#include "frontends/terminal/output_profile.h"

#include <gtest/gtest.h>

namespace omni {
namespace {

TEST(OutputProfile, TermNamesAnAnsiBbsTerminal) {
  for (const char* term : {"ansi", "ansi-bbs", "ansi.sys", "pcansi", "pcansi-25", "pc3", "syncterm",
                           "cterm", "netrunner", "bansi"}) {
    EXPECT_TRUE(NamesAnsiBbsTerminal(term)) << term;
  }
  for (const char* term : {"xterm", "xterm-256color", "linux", "screen", "tmux-256color", "vt100",
                           "ansi-mono-x", "dumb", "", "pc"}) {
    EXPECT_FALSE(NamesAnsiBbsTerminal(term)) << term;
  }
  EXPECT_FALSE(NamesAnsiBbsTerminal(nullptr));
}

TEST(OutputProfile, TheOptionDecidesEitherWay) {
  EXPECT_EQ(StartingProfile(ProfileChoice::kAuto, "pc3"), OutputProfile::kClassic);
  EXPECT_EQ(StartingProfile(ProfileChoice::kAuto, "xterm"), OutputProfile::kModern);
  EXPECT_EQ(StartingProfile(ProfileChoice::kModern, "syncterm"), OutputProfile::kModern);
  EXPECT_EQ(StartingProfile(ProfileChoice::kClassic, "xterm-256color"), OutputProfile::kClassic);
}

}  // namespace
}  // namespace omni
