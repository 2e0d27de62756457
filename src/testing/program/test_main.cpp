// The main of every test program: GoogleTest, with the program's state reset before each test.
#include <gtest/gtest.h>

#include "testing/program/program_state_reset.h"

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    omni::testing::ResetProgramState();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return RUN_ALL_TESTS();
}
