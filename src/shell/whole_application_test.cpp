/*
 * Types the artist application's whole key script into a headless PC, step by step, then runs the
 * program to its end and checks that it exits with 0 and leaves one file, ZZ-OMNI.APP, matching
 * the form's saved testdata byte for byte.
 */
#include <gtest/gtest.h>

#include "appfile/application_file_test_support.h"
#include "form/artist_application_script.h"
#include "testing/pc/headless_pc.h"
#include "testing/pc/key_notation.h"
#include "testing/program/whole_program.h"

namespace omni {
namespace {

using WholeApplicationTest = testing::ScratchDirectoryTest;

// Each step begins once the slide the step before started has ended.
constexpr int64_t kStepGapNs = 2'000'000'000;

TEST_F(WholeApplicationTest, ArtistApplicationTypedFromTheMenuIsSaved) {
  testing::HeadlessSession machine;
  for (const ScriptStep& step : kArtistApplication) {
    testing::TypeKeyNotation(machine.front_end, step.keys, kStepGapNs);
  }
  EXPECT_EQ(testing::RunWholeProgram(machine.session), 0);
  EXPECT_EQ(Entries(), (std::set<std::string>{"ZZ-OMNI.APP"}));
  // The expected file is found from this source file's own path.
  EXPECT_EQ(testing::ReadFile(scratch() / "ZZ-OMNI.APP"),
            testing::ReadFile(std::filesystem::path(__FILE__).parent_path().parent_path() / "form" /
                              "testdata" / "artist_application.app"));
}

}  // namespace
}  // namespace omni
